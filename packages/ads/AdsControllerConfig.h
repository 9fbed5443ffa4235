#pragma once
// The ads controller's settings: which units to create, the postbid settings, which channels and
// fallbacks are allowed, the start-up delays of the unit groups, the banner settings and the
// loading strategy. Kept in the game's ads settings asset and completed at start-up. Durations are
// seconds.

#include <memory>
#include <optional>
#include <string>

#include "ads/AdResults.h"
#include "ads/AdUnitsConfig.h"

namespace BW::Ads {

enum class AdsLoadingStrategy : std::int32_t { Parallel = 0, Sequential = 1 };

class AdsControllerConfig {
 public:
  Config::AdUnitsConfig adUnits;
  bool useReserveAdChannel = false;
  bool canFallbackToInterstitial = false;
  // Also enables the SecondInter channel.
  bool canFallbackToDoubleInterstitial = false;
  float reserveInterstitialPreloadDelay = 3;
  float reserveRewardedPreloadDelay = 5;
  bool useDoubleInterstitials = false;
  float secondInterstitialPreloadDelay = 3;
  // Pause between two started units of a group.
  float adUnitsPreloadInterval = 5;
  bool useCustomBannerRefreshRate = false;
  bool enableBackToBackLoading = false;
  float bannerRefreshRate = 0;
  float bannerFirstSessionLockDuration = 0;
  AdsLoadingStrategy loadingStrategy = AdsLoadingStrategy::Parallel;
  std::optional<std::string> bannerInitialPlacement;
  std::int32_t BannerLockDays = 0;

  const Config::PostbidConfig& Postbid() const { return *postbid_; }
  Config::PostbidConfig& Postbid() { return *postbid_; }
  // Never none: std::invalid_argument "Assigning null to postbid config. Use PostbidConfig.Disabled instead.".
  void SetPostbid(std::shared_ptr<Config::PostbidConfig> postbid);

  double ReserveInterstitialPreloadDelay() const { return reserveInterstitialPreloadDelay; }
  double ReserveRewardedPreloadDelay() const { return reserveRewardedPreloadDelay; }
  double SecondInterstitialPreloadDelay() const { return secondInterstitialPreloadDelay; }
  double AdUnitsPreloadInterval() const { return adUnitsPreloadInterval; }
  std::optional<double> BannerRefreshRate() const;
  void SetBannerRefreshRate(std::optional<double> seconds);
  bool UsePostbid() const { return postbid_->Enabled; }
  void SetAdUnits(Config::AdUnitsConfig config) { adUnits = std::move(config); }

  // Main always; Reserve by the flag; Postbid while postbid is enabled; SecondInter for doubles or
  // their fallback. std::out_of_range naming "channel" otherwise.
  bool IsAdChannelEnabled(AdChannel channel) const;
  // The first-load delay of a group: the reserve and second delays, zero for every other group.
  double GetStartupLoadingDelay(Ad type, AdChannel channel) const;

 private:
  std::shared_ptr<Config::PostbidConfig> postbid_ = Config::PostbidConfig::Disabled();
};

}  // namespace BW::Ads
