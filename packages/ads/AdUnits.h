#pragma once
// The controller's registry of the units it created, one ordered list per (format, channel) group.
// Everything finds units only through it. It never removes a unit; the lists keep the order of the
// unit settings. The sequences are built on each call, so they reflect the lists when walked.

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/IAdUnit.h"

namespace BW::Ads {

class AdUnits {
 public:
  using UnitPtr = std::shared_ptr<Providers::IAdUnit>;

  static constexpr std::array<std::pair<Ad, AdChannel>, 8> ValidGroups{{
      {Ad::Interstitial, AdChannel::Main},
      {Ad::Interstitial, AdChannel::Reserve},
      {Ad::Interstitial, AdChannel::Postbid},
      {Ad::Interstitial, AdChannel::SecondInter},
      {Ad::Rewarded, AdChannel::Main},
      {Ad::Rewarded, AdChannel::Reserve},
      {Ad::Rewarded, AdChannel::Postbid},
      {Ad::Banner, AdChannel::Main},
  }};
  static constexpr std::array<AdChannel, 4> ValidChannels{AdChannel::Main, AdChannel::Reserve, AdChannel::Postbid,
                                                          AdChannel::SecondInter};
  static constexpr std::array<AdChannel, 3> SingleInterstitialChannels{AdChannel::Main, AdChannel::Reserve,
                                                                       AdChannel::Postbid};

  std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>> MainInterstitial;
  std::vector<std::shared_ptr<Providers::IRewardedAdUnit>> MainRewardedAd;
  std::vector<std::shared_ptr<Providers::IBannerAdUnit>> Banner;
  std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>> ReserveInterstitial;
  std::vector<std::shared_ptr<Providers::IRewardedAdUnit>> ReserveRewardedAd;
  std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>> PostbidInterstitial;
  std::vector<std::shared_ptr<Providers::IRewardedAdUnit>> PostbidRewarded;
  std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>> SecondInterstitial;

  AdUnits() { Banner.reserve(1); }

  // The group's units; std::out_of_range for a pair outside ValidGroups.
  std::vector<UnitPtr> Get(Ad type, AdChannel channel) const;
  const std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>>& GetInterstitials(AdChannel channel) const;
  const std::vector<std::shared_ptr<Providers::IRewardedAdUnit>>& GetRewardedAds(AdChannel channel) const;
  std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> GetFullscreenAds(Ad type, AdChannel channel) const;
  void SetInterstitial(AdChannel channel, std::shared_ptr<Providers::IInterstitialAdUnit> unit);
  void SetRewarded(AdChannel channel, std::shared_ptr<Providers::IRewardedAdUnit> unit);

  // Main, reserve and postbid interstitials (never the second ones).
  std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>> AllInterstitials() const;
  std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> AllFullscreenAdUnits() const;
  std::vector<UnitPtr> AllUnits() const;
  bool IsReady(Ad type, AdChannel channel) const;
  bool HasMultiUnits() const;
  UnitPtr FindUnit(std::string_view adUnitId) const;
  UnitPtr FindUnitByName(std::string_view name) const;

 private:
  std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>>& InterstitialList(AdChannel channel);
  std::vector<std::shared_ptr<Providers::IRewardedAdUnit>>& RewardedList(AdChannel channel);
};

}  // namespace BW::Ads
