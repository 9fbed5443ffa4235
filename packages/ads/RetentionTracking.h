#pragma once
// The retention day: how many later calendar days the app was launched on since its first launch
// (a gap of ten days still counts one). Stored as {"RetentionDay": n, "LastLaunch": ISO 8601 local
// time with offset} under "retention_user_data" of the preferences, written directly to them.
// Also the two banner locks, which hold the banner back through a dependency of the controller's
// banner flag, and the cooldown-by-retention-day table. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ads/AdsConditions.h"
#include "ads/IAdsController.h"
#include "engine/prefs/IPreferences.h"
#include "engine/time/DateTime.h"
#include "utilities/flags/ObservableBool.h"

namespace BW::Ads::Tools {

class RetentionTracking {
 public:
  static constexpr const char* kKey = "retention_user_data";

  struct RetentionUserData {
    std::uint32_t RetentionDay = 0;
    engine::DateTime LastLaunch;
    friend bool operator==(const RetentionUserData&, const RetentionUserData&) = default;
  };

  explicit RetentionTracking(engine::IPreferences& preferences) : preferences_(preferences) {}

  // Once per run, with the local time now: recalculates, saves and returns the record.
  RetentionUserData UpdateRetentionDay(engine::DateTime now);
  // None when the key is missing or its text cannot be read.
  std::optional<RetentionUserData> LoadRetentionData() const;
  static RetentionUserData RecalculateRetentionData(engine::DateTime now, const std::optional<RetentionUserData>& persisted);
  // None deletes the key; a record is written and saved at once.
  void SaveRetentionData(const std::optional<RetentionUserData>& record);

 private:
  engine::IPreferences& preferences_;
};

}  // namespace BW::Ads::Tools

namespace BW::Ads {

// In the first session, keeps the banner off for the configured time of scaled game time from when
// it is enabled.
class FirstSessionLockBannerCondition {
 public:
  FirstSessionLockBannerCondition(IAdsSessionValues& sessionValues, const AdsControllerConfig& adsConfig,
                                  IAdsController& adsController)
      : sessionValues_(sessionValues), adsConfig_(adsConfig), adsController_(adsController) {}
  // Does nothing outside the first session.
  void Enable();
  // Whether Enable has taken the banner's dependency.
  bool IsArmed() const { return dependency_ != nullptr; }

 private:
  IAdsSessionValues& sessionValues_;
  const AdsControllerConfig& adsConfig_;
  IAdsController& adsController_;
  std::shared_ptr<Utilities::ObservableBool> dependency_;
};

class IAppDataToAdsProvider {
 public:
  virtual ~IAppDataToAdsProvider() = default;
  virtual std::int32_t DaysSinceInstall() const = 0;
};

// Keeps the banner off until enough days since installation have passed, asking once a minute of
// scaled game time.
class LockBannerByDayCondition {
 public:
  LockBannerByDayCondition(const AdsControllerConfig& adsConfig, IAdsController& adsController,
                           std::shared_ptr<IAppDataToAdsProvider> appData)
      : adsConfig_(adsConfig), adsController_(adsController), appData_(std::move(appData)) {}
  void Enable();

 private:
  const AdsControllerConfig& adsConfig_;
  IAdsController& adsController_;
  std::shared_ptr<IAppDataToAdsProvider> appData_;
  std::shared_ptr<Utilities::ObservableBool> dependency_;
};

namespace Config {

class RetentionBasedCooldownConfig {
 public:
  struct CooldownOverride {
    float Cooldown = 0;
    std::optional<std::uint32_t> MinRetentionDay;
    std::optional<std::uint32_t> MaxRetentionDay;
    std::optional<Ad> AdType;
  };

  RetentionBasedCooldownConfig(float defaultCooldown, std::vector<CooldownOverride> overrides)
      : DefaultCooldown(defaultCooldown), Overrides(std::move(overrides)) {}
  // Two or more overrides.
  bool IsDynamicCooldownActive() const { return Overrides.size() > 1; }
  float SelectCooldown(std::uint32_t retentionDay, Ad adType) const;
  Conditions::CooldownAdConditionConfig MakeCooldownConditionConfig(std::uint32_t retentionDay, Ad adType) const;

  float DefaultCooldown;
  std::vector<CooldownOverride> Overrides;
};

}  // namespace Config

}  // namespace BW::Ads
