#pragma once
// Which ad units exist and how each may load and show, and the postbid settings. Plain records:
// the controller makes one unit per AdUnitSettings, the loaders read the retry flags, the postbid
// floors read PostbidConfig. Prices are per single impression in US dollars.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/AdResults.h"
#include "ads/RangeFilter.h"

namespace BW::Ads::Config {

struct AdUnitSettings {
  std::string Name;
  std::string IosId;
  // The id the unit is created with and known by everywhere.
  std::string AndroidId;
  AdChannel Channel = AdChannel::Main;
  // False: refused for a show context asked as a fallback.
  bool CanBeFallback = true;
  // Whether the network may retry a failed load by itself; used while the unit's own override is unset.
  bool AutoRetry = true;
  bool CanOverrideAutoRetry = false;
  bool ForceBackToBackLoading = false;
  bool CanOverrideRetryDelay = false;
  Tools::RangeFilter ActiveDays;
  Tools::RangeFilter ProgressToLoad;
  Tools::RangeFilter ProgressToShow;

  AdUnitSettings() = default;
  AdUnitSettings(std::string name, std::string iosId, std::string androidId, AdChannel channel)
      : Name(std::move(name)), IosId(std::move(iosId)), AndroidId(std::move(androidId)), Channel(channel) {}

  const std::string& Id() const { return AndroidId; }
};

using AdUnitSettingsPtr = std::shared_ptr<AdUnitSettings>;

struct AdUnitsConfig {
  std::optional<std::vector<AdUnitSettingsPtr>> Interstitials;
  std::optional<std::vector<AdUnitSettingsPtr>> RewardedAds;
  AdUnitSettingsPtr Banner;

  // Interstitials, then rewarded, by id ignoring case; never the banner.
  AdUnitSettingsPtr FindById(std::string_view adUnitId) const;
  AdUnitSettingsPtr FindByName(std::string_view name) const;
  std::vector<AdUnitSettingsPtr> FullscreenAdUnits() const;
  // Every valid id: interstitials, rewarded, then the banner.
  std::vector<std::string> EnumerateAllAdUnitIds() const;
  static bool IsValidAdUnitId(std::string_view id);
  // (ok, message); the first missing piece is named.
  static std::pair<bool, std::string> Validate(const AdUnitsConfig* config);
};

struct PostbidConfig {
  bool Enabled = false;
  double PostbidCoefficient = 0;
  std::int32_t ConsecutiveShowLimit = 0;
  // A fraction of 1 added to the discount after each counted no-fill.
  float ReductionPercentage = 0;
  double RewardedReductionLimit = 0;
  double InterstitialReductionLimit = 0;
  std::optional<double> DefaultRewardedPriceFloor;
  std::optional<double> DefaultInterstitialPriceFloor;

  static std::shared_ptr<PostbidConfig> Disabled() { return std::make_shared<PostbidConfig>(); }
};

}  // namespace BW::Ads::Config
