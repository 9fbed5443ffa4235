#pragma once
// What the start-up needs of the ads controller: the settings record the boot completes (the ad
// units and the banner's first placement) and the calls the boot and the privacy step make. The
// ads library's controller (IAdsController there) implements IAdsControllerSetup when it is built;
// its unit records then replace the ones here, which carry only what the boot fills in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace BW::Ads::Setup {

// An integer range from optional inclusive bounds; no bound on a side lets everything through there.
struct RangeFilter {
  std::optional<std::int32_t> min;
  std::optional<std::int32_t> max;
  friend bool operator==(const RangeFilter&, const RangeFilter&) = default;
};

struct AdUnitSettings {
  std::string Name;
  std::string UnitId;
  // The unit loads only while the game progress lies in this range.
  RangeFilter ProgressToLoad;
  friend bool operator==(const AdUnitSettings&, const AdUnitSettings&) = default;
};

struct AdUnitsConfig {
  std::vector<AdUnitSettings> Interstitials;
  std::vector<AdUnitSettings> RewardedAds;
  AdUnitSettings Banner;
};

// The controller's settings; the boot writes the three fields below, the rest are the asset's.
struct AdsControllerConfig {
  AdUnitsConfig adUnits;
  std::string bannerInitialPlacement;
  bool enableBackToBackLoading = false;
  bool showBannerOnInit = true;
};

// The mediation network's unit identifiers per platform.
struct ApplovinStaticAdsSettings {
  struct UnitIds {
    std::string interMain, interReserve, interSecond, rewMain, rewReserve, banner;
  };
  UnitIds android;
  UnitIds ios;
  UnitIds current;

  // The platform's identifiers become the current ones (Android on Android, iOS elsewhere).
  void ResetPlatformDefaultValues(bool onAndroid = false) { current = onAndroid ? android : ios; }
  // A new unit set from the current identifiers; an interstitial or rewarded unit whose Android
  // identifier is blank is left out.
  AdUnitsConfig GetAdUnits() const;
};

inline AdUnitsConfig ApplovinStaticAdsSettings::GetAdUnits() const {
  AdUnitsConfig units;
  const auto add = [](std::vector<AdUnitSettings>& list, const char* name, const std::string& androidId,
                      const std::string& id) {
    if (androidId.find_first_not_of(" \t") == std::string::npos) return;
    list.push_back({name, id, {}});
  };
  add(units.Interstitials, "inter_main", android.interMain, current.interMain);
  add(units.Interstitials, "inter_reserve", android.interReserve, current.interReserve);
  add(units.Interstitials, "inter_second", android.interSecond, current.interSecond);
  add(units.RewardedAds, "rew_main", android.rewMain, current.rewMain);
  add(units.RewardedAds, "rew_reserve", android.rewReserve, current.rewReserve);
  units.Banner = {"banner", current.banner, {}};
  return units;
}

// Flags set before initialisation are kept and applied when the controller initialises.
class IAdsControllerSetup {
 public:
  virtual ~IAdsControllerSetup() = default;

  virtual void SetRetentionDay(std::uint32_t day) = 0;
  virtual void SetGameProgress(std::int32_t progress) = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void SetIsAgeRestrictedUser(bool ageRestricted) = 0;
  // Completes with whether the network initialised; false at once for an invalid unit set.
  virtual engine::Task<bool> InitializeAsync(AdsControllerConfig config) = 0;
  // Before initialisation these only log that they cannot apply yet.
  virtual void OverrideAutoRetry(bool autoRetry) = 0;
  virtual void OverrideRetryDelay(float minSeconds, float maxSeconds) = 0;
};

}  // namespace BW::Ads::Setup
