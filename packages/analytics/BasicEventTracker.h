#pragma once
// The standard tracker: builds the standard events, hands out the one shared builder and fans every
// finished event out to the backends in their order. An event whose flags name no backend with a
// tracker is dropped with one log line naming it.

#include <functional>
#include <memory>
#include <vector>

#include "analytics/AnalyticsData.h"
#include "analytics/IAnalyticsEventBaseTracker.h"
#include "analytics/IAnalyticsTracker.h"

namespace BW::Analytics {

class BasicEventTracker final : public IAnalyticsTracker, public IAnalyticsEventBaseTracker {
 public:
  static constexpr std::size_t kBuilderCapacity = 10;

  // hasInternetConnection: the platform reports some network reachability.
  BasicEventTracker(AnalyticsData data, std::vector<std::shared_ptr<IAnalyticsEventTracker>> backends,
                    std::shared_ptr<ILevelStatsTracker> levelStats, std::function<bool()> hasInternetConnection);

  // Initialises the backends, then the level statistics, and sends what a level left unfinished by
  // the previous run.
  void Initialize();

  // IAnalyticsTracker
  bool IsInitialized() const override { return isInitialized_; }
  const AnalyticsData& Data() const override { return analyticsData_; }
  ILevelStatsTracker* LevelStatsTracker() override { return levelStatsTracker_.get(); }
  TrackEventBuilder& LevelStartEvent(const OptionalText& levelId, const OptionalText& position,
                                     const OptionalText& placement, const OptionalText& levelState) override;
  TrackEventBuilder& LevelStatsEvent(const OptionalText& levelId, const OptionalText& position,
                                     const OptionalText& placement) override;
  TrackEventBuilder& LevelExitEvent(const OptionalText& levelId, const OptionalText& position,
                                    const OptionalText& placement) override;
  TrackEventBuilder& LevelFinishEvent(const OptionalText& levelId, const OptionalText& position,
                                      const OptionalText& result, const OptionalText& placement) override;
  TrackEventBuilder& ButtonTapEvent(const OptionalText& buttonName) override;
  TrackEventBuilder& SessionStartEvent(std::int32_t sessionCount, const OptionalText& sessionType) override;
  TrackEventBuilder& HintUseEvent(const OptionalText& levelId, const OptionalText& hintType) override;
  TrackEventBuilder& NewEvent(const AnalyticEvent& event) override;
  void TrackLevelReachedIfNecessary(std::int32_t levelIndex) override;

  // IAnalyticsEventBaseTracker: the fan-out.
  void Init(const AnalyticsData& data) override;
  void SetConsent(bool hasConsent) override;
  void TrackAdNotShown(const AdFailInfo& info) override;
  void TrackRevenue(const AdShowInfo& info) override;
  void TrackAdClick(const AdClickInfo& info) override;
  void TrackFirstInterstitialSave(const AdShowInfo& info) override;
  void TrackEvent(const AnalyticEvent& event, std::span<const AnalyticParameter> parameters) override;
  void TrackEvent(const AnalyticEvent& event, const AnalyticParameter& parameter) override;
  void TrackEvent(const AnalyticEvent& event) override;

 private:
  TrackEventBuilder& Start(const AnalyticEvent& event);
  bool ReachesABackend(const AnalyticEvent& event) const;

  AnalyticsData analyticsData_;
  std::vector<std::shared_ptr<IAnalyticsEventTracker>> eventTrackers_;
  std::shared_ptr<ILevelStatsTracker> levelStatsTracker_;
  std::function<bool()> hasInternetConnection_;
  TrackEventBuilder eventBuilder_;
  bool isInitialized_ = false;
};

}  // namespace BW::Analytics
