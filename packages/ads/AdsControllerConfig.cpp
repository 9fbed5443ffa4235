/*
 * Turns the stored settings into answers: a null postbid config is refused, the optional refresh
 * rate is split into a flag and a float, and channel permissions and first-load delays are looked
 * up by case.
 */
#include "ads/AdsControllerConfig.h"

#include <stdexcept>

namespace BW::Ads {

void AdsControllerConfig::SetPostbid(std::shared_ptr<Config::PostbidConfig> postbid) {
  if (!postbid) throw std::invalid_argument("Assigning null to postbid config. Use PostbidConfig.Disabled instead.");
  postbid_ = std::move(postbid);
}

std::optional<double> AdsControllerConfig::BannerRefreshRate() const {
  if (!useCustomBannerRefreshRate) return std::nullopt;
  return bannerRefreshRate;
}

void AdsControllerConfig::SetBannerRefreshRate(std::optional<double> seconds) {
  useCustomBannerRefreshRate = seconds.has_value();
  // The flag tells an unset rate from a real 0, so clearing reads back as nullopt. The double is
  // narrowed to a float here.
  bannerRefreshRate = seconds ? static_cast<float>(*seconds) : 0.0f;
}

bool AdsControllerConfig::IsAdChannelEnabled(AdChannel channel) const {
  switch (channel) {
    case AdChannel::Main: return true;
    case AdChannel::Reserve: return useReserveAdChannel;
    // The dereference relies on the member starting as Disabled() and on SetPostbid refusing null.
    case AdChannel::Postbid: return postbid_->Enabled;
    case AdChannel::SecondInter: return useDoubleInterstitials || canFallbackToDoubleInterstitial;
  }
  throw std::out_of_range("channel");
}

double AdsControllerConfig::GetStartupLoadingDelay(Ad type, AdChannel channel) const {
  if (type == Ad::Interstitial && channel == AdChannel::Reserve) return reserveInterstitialPreloadDelay;
  if (type == Ad::Interstitial && channel == AdChannel::SecondInter) return secondInterstitialPreloadDelay;
  if (type == Ad::Rewarded && channel == AdChannel::Reserve) return reserveRewardedPreloadDelay;
  return 0;
}

}  // namespace BW::Ads
