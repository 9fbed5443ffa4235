#pragma once
// A one-time attribution event marking a valuable player: at exactly the configured completed-level
// count, with at least the configured number of interstitials seen, the average revenue of the first
// of them per thousand impressions is compared with the threshold, and at or above it
// "complete_{levels}_ecpm_{ecpm}_tier_{tier}" is sent once per install. One attempt only: once the
// conditions pass the attempt is stored, whether or not the threshold was reached. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/IAnalyticsTracker.h"

namespace engine {
class IPreferences;
}

namespace BW::Analytics {

struct AdjustEcpmRemoteConfig {
  std::int32_t CompletedLevels = 20;
  std::int32_t ShownInters = 5;
  std::int32_t Tier = -1;
  double Ecpm = -1;
  bool IsConfigValid() const { return Tier >= 0 && Ecpm >= 0; }
  std::string ToString() const;
};

struct AdjustEcpmEventData {
  std::int32_t CompletedLevels = 0;
  double Ecpm = 0;
  std::int32_t Tier = 0;
  std::string AdjustToken;
  bool operator==(const AdjustEcpmEventData&) const = default;
};

struct AdRevenueInfoForAdjust {
  double Revenue = 0;
  std::string AdFormat;
};

class IAdjustEcpmEventsProvider {
 public:
  virtual ~IAdjustEcpmEventsProvider() = default;
  virtual std::vector<AdjustEcpmEventData> GetEventDatas() const = 0;
};

class IAdjustEcpmUserProgress {
 public:
  virtual ~IAdjustEcpmUserProgress() = default;
  virtual std::int32_t CompletedLevels() const = 0;
};

class IAdjustEcpmEventTracker {
 public:
  virtual ~IAdjustEcpmEventTracker() = default;
  virtual void UpdateConfig(const AdjustEcpmRemoteConfig& config) = 0;
  virtual void OnInterstitialShown(const AdRevenueInfoForAdjust& info) = 0;
  virtual void OnLevelCompleted() = 0;
};

class AdjustEcpmEventTracker final : public IAdjustEcpmEventTracker {
 public:
  static constexpr const char* SaveKey = "ADJUST_ECPM_SAVE";

  AdjustEcpmEventTracker(std::shared_ptr<IAdjustEcpmEventsProvider> eventsProvider,
                         std::shared_ptr<IAnalyticsTracker> eventTracker,
                         std::shared_ptr<IAdjustEcpmUserProgress> userProgress,
                         std::shared_ptr<engine::IPreferences> preferences);

  void UpdateConfig(const AdjustEcpmRemoteConfig& config) override { config_ = config; }
  void OnInterstitialShown(const AdRevenueInfoForAdjust& info) override;
  void OnLevelCompleted() override { TryTrack(); }

  // 0 without revenue; the average of the first ShownInters revenues times 1000.
  double CurrentEcpm() const;
  bool IsTrackAttempted() const { return isTrackAttempted_; }
  const std::vector<double>& InterRevenues() const { return interRevenues_; }

 private:
  void Init();
  void Save();
  void TryTrack();
  bool PassTrackConditions(std::int32_t completedLevels, AdjustEcpmEventData& data) const;

  std::shared_ptr<IAdjustEcpmEventsProvider> eventsProvider_;
  std::shared_ptr<IAnalyticsTracker> eventTracker_;
  std::shared_ptr<IAdjustEcpmUserProgress> userProgress_;
  std::shared_ptr<engine::IPreferences> preferences_;
  bool isTrackAttempted_ = false;
  std::vector<double> interRevenues_;
  std::vector<AdjustEcpmEventData> eventDatas_;
  AdjustEcpmRemoteConfig config_;
};

}  // namespace BW::Analytics
