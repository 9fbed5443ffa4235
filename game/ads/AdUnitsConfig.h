#pragma once
// The ad units the ads controller creates, and the controller's settings record, as the boot
// completes them (the units and loading live with the ads library).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace BW::Ads {

// An integer range from optional inclusive bounds; no bound on a side lets everything through there.
struct RangeFilter {
  std::optional<std::int32_t> min;
  std::optional<std::int32_t> max;
  bool Contains(std::int32_t value) const { return (!min || value >= *min) && (!max || value <= *max); }
  friend bool operator==(const RangeFilter&, const RangeFilter&) = default;
};

struct AdUnitSettings {
  std::string Name;
  std::string UnitId;
  // The unit loads only while the game progress lies in this range.
  RangeFilter ProgressToLoad;
  bool AllowAutoRetryOverride = true;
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
    list.push_back({name, id, {}, true});
  };
  add(units.Interstitials, "inter_main", android.interMain, current.interMain);
  add(units.Interstitials, "inter_reserve", android.interReserve, current.interReserve);
  add(units.Interstitials, "inter_second", android.interSecond, current.interSecond);
  add(units.RewardedAds, "rew_main", android.rewMain, current.rewMain);
  add(units.RewardedAds, "rew_reserve", android.rewReserve, current.rewReserve);
  units.Banner = {"banner", current.banner, {}, false};
  return units;
}

}  // namespace BW::Ads
