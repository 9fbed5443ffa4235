#pragma once
// Before the first loads, one pre-bid per ad format is asked for and handed to the mediation
// network as a local extra parameter of the matching unit, so its next auctions weigh the bid. Each
// format is asked once per preloader. The answer sets the parameter on the thread it arrives on;
// the rest (log, done, flags) runs on the main thread. A request that is not answered within
// kBidTimeLimit seconds of real time completes its preload anyway, so loading never waits for it;
// a late answer still reaches the network.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ads/ApplovinStaticAdsSettings.h"
#include "ads/IAdUnit.h"
#include "engine/core/FrameLoop.h"
#include "sdk/mediation/SimMediationSdk.h"
#include "sdk/prebid/SimPrebidSdk.h"

namespace BW::Ads::Config {

class IAmazonAdsSettings {
 public:
  virtual ~IAmazonAdsSettings() = default;
  virtual const std::string& AmazonAppId() const = 0;
  virtual const std::string& InterstitialSlotId() const = 0;
  virtual const std::string& BannerPhoneSlotId() const = 0;
  virtual const std::string& BannerTabletSlotId() const = 0;
  virtual const std::string& RewardedSlotId() const = 0;
};

// This build reads the Android values on every platform.
class AmazonAdsSettings final : public IAmazonAdsSettings {
 public:
  std::string androidAmazonAppId, androidInterstitialSlotId, androidRewardedSlotId, androidBannerPhoneSlotId,
      androidBannerTabletSlotId;
  std::string iosAmazonAppId, iosInterstitialSlotId, iosRewardedSlotId, iosBannerPhoneSlotId, iosBannerTabletSlotId;

  const std::string& AmazonAppId() const override { return androidAmazonAppId; }
  const std::string& InterstitialSlotId() const override { return androidInterstitialSlotId; }
  const std::string& BannerPhoneSlotId() const override { return androidBannerPhoneSlotId; }
  const std::string& BannerTabletSlotId() const override { return androidBannerTabletSlotId; }
  const std::string& RewardedSlotId() const override { return androidRewardedSlotId; }
};

}  // namespace BW::Ads::Config

namespace BW::Ads::Preloader {

class NoopAdsPreloader final : public IAdsPreloader {
 public:
  void Initialize(std::function<void(bool)> callback) override {
    if (callback) callback(true);
  }
  void PreloadBanner(std::function<void()> done) override { Call(done); }
  void PreloadInterstitial(std::function<void()> done) override { Call(done); }
  void PreloadRewardedAd(std::function<void()> done) override { Call(done); }

 private:
  static void Call(const std::function<void()>& done) {
    if (done) done();
  }
};

class AmazonAdsPreloader final : public IAdsPreloader, public std::enable_shared_from_this<AmazonAdsPreloader> {
 public:
  static constexpr double kBidTimeLimit = 3;

  AmazonAdsPreloader(std::shared_ptr<const Config::IAmazonAdsSettings> adsSettings,
                     std::shared_ptr<const IApplovinAdsSettings> applovinAdsSettings,
                     std::shared_ptr<sdk::prebid::SimPrebidSdk> prebid,
                     std::shared_ptr<sdk::mediation::SimMediationSdk> mediation, engine::FrameLoop& loop,
                     double bidTimeLimit = kBidTimeLimit);

  void Initialize(std::function<void(bool)> callback) override;
  void PreloadBanner(std::function<void()> done) override;
  void PreloadInterstitial(std::function<void()> done) override;
  void PreloadRewardedAd(std::function<void()> done) override;

 private:
  enum Format { kInterstitial = 0, kBanner = 1, kRewarded = 2 };
  struct Request;
  void Preload(Format format, std::function<void()> done);
  void StartRequest(Format format, std::function<void()> done);

  std::array<bool, 3> preparing_{};
  std::array<bool, 3> prepared_{};
  std::shared_ptr<const Config::IAmazonAdsSettings> adsSettings_;
  std::shared_ptr<const IApplovinAdsSettings> applovinAdsSettings_;
  std::shared_ptr<sdk::prebid::SimPrebidSdk> prebid_;
  std::shared_ptr<sdk::mediation::SimMediationSdk> mediation_;
  engine::FrameLoop& loop_;
  double bidTimeLimit_;
};

// The pre-bid preloader for the listed channels, the no-op one for the others.
class AmazonAdsPreloaderFactory final : public IAdsPreloaderFactory {
 public:
  AmazonAdsPreloaderFactory(std::shared_ptr<const Config::IAmazonAdsSettings> amazonAdsSettings,
                            std::shared_ptr<const IApplovinAdsSettings> applovinAdsSettings,
                            std::shared_ptr<sdk::prebid::SimPrebidSdk> prebid,
                            std::shared_ptr<sdk::mediation::SimMediationSdk> mediation, engine::FrameLoop& loop,
                            std::vector<AdChannel> preloadedChannels = {AdChannel::Main});
  std::shared_ptr<IAdsPreloader> CreateProvider(AdChannel channel) override;

 private:
  std::shared_ptr<const Config::IAmazonAdsSettings> amazonAdsSettings_;
  std::shared_ptr<const IApplovinAdsSettings> applovinAdsSettings_;
  std::shared_ptr<sdk::prebid::SimPrebidSdk> prebid_;
  std::shared_ptr<sdk::mediation::SimMediationSdk> mediation_;
  engine::FrameLoop& loop_;
  std::vector<AdChannel> preloadedChannels_;
};

}  // namespace BW::Ads::Preloader
