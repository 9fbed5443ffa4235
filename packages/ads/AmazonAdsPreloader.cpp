/*
 * Fetches a pre-bid for an ad format ahead of its first load and hands the answer to the mediation
 * network as a local parameter of the unit. A call goes through Preload, which decides whether a
 * request is needed, to StartRequest; the bid callbacks set the parameter and post the finishing
 * step to the frame loop, where done runs. A failed bid or a passed time limit also ends in done,
 * so the caller can go on without a bid. The factory decides which channels get this preloader and
 * which get one that does nothing.
 */
#include "ads/AmazonAdsPreloader.h"

#include <algorithm>
#include <atomic>

#include "ads/AdsDebug.h"
#include "engine/async/Task.h"
#include "utilities/logging/DevLog.h"

namespace BW::Ads::Preloader {

using Utilities::DevLog;

namespace {
constexpr const char* kResponseKey = "amazon_ad_response";
constexpr const char* kErrorKey = "amazon_ad_error";
}  // namespace

// One request in flight: finished once, by its answer or by the time limit, on the main thread.
struct AmazonAdsPreloader::Request {
  std::function<void()> done;
  bool finished = false;
};

AmazonAdsPreloader::AmazonAdsPreloader(std::shared_ptr<const Config::IAmazonAdsSettings> adsSettings,
                                       std::shared_ptr<const IApplovinAdsSettings> applovinAdsSettings,
                                       std::shared_ptr<sdk::prebid::SimPrebidSdk> prebid,
                                       std::shared_ptr<sdk::mediation::SimMediationSdk> mediation,
                                       engine::FrameLoop& loop, double bidTimeLimit)
    : adsSettings_(std::move(adsSettings)),
      applovinAdsSettings_(std::move(applovinAdsSettings)),
      prebid_(std::move(prebid)),
      mediation_(std::move(mediation)),
      loop_(loop),
      bidTimeLimit_(bidTimeLimit) {}

void AmazonAdsPreloader::Initialize(std::function<void(bool)> callback) {
  prebid_->Initialize(adsSettings_->AmazonAppId());
  prebid_->SetMediationNetwork("MAX");
  if (callback) callback(true);
}

void AmazonAdsPreloader::PreloadBanner(std::function<void()> done) { Preload(kBanner, std::move(done)); }
void AmazonAdsPreloader::PreloadInterstitial(std::function<void()> done) { Preload(kInterstitial, std::move(done)); }
void AmazonAdsPreloader::PreloadRewardedAd(std::function<void()> done) { Preload(kRewarded, std::move(done)); }

// prepared_ is set before the answer arrives, so preparing_ has to be checked first; otherwise a
// second call would run done while the bid is still out. Nothing resets prepared_, so a format
// whose request failed is not asked again and later calls go straight to done.
void AmazonAdsPreloader::Preload(Format format, std::function<void()> done) {
  if (preparing_[format]) return;
  if (!prepared_[format]) {
    prepared_[format] = true;
    StartRequest(format, std::move(done));
    return;
  }
  if (done) done();
}

namespace {
// The parameters are taken by value, since the coroutine goes on after its caller has returned and
// references would dangle when it resumes.
engine::Task<> FinishAfter(std::weak_ptr<void> owner, std::function<void()> finish, double seconds) {
  co_await engine::Delay(seconds, engine::Clock::Realtime);
  if (owner.lock()) finish();
}
}  // namespace

void AmazonAdsPreloader::StartRequest(Format format, std::function<void()> done) {
  preparing_[format] = true;
  std::shared_ptr<sdk::prebid::AdRequest> request;
  std::string unitId;
  sdk::mediation::Family family = sdk::mediation::Family::Interstitial;
  std::string loaded;
  std::string failedPrefix;
  switch (format) {
    case kBanner: {
      const bool tablet = mediation_->IsTablet();
      request = tablet ? prebid_->BannerRequest(728, 90, adsSettings_->BannerTabletSlotId())
                       : prebid_->BannerRequest(320, 50, adsSettings_->BannerPhoneSlotId());
      unitId = applovinAdsSettings_->BannerAdUnitId();
      family = sdk::mediation::Family::Banner;
      loaded = "Amazon banner loaded";
      failedPrefix = "Failed to load amazon banner with message: ";
      break;
    }
    case kInterstitial:
      request = prebid_->VideoRequest(320, 480, adsSettings_->InterstitialSlotId());
      unitId = applovinAdsSettings_->InterstitialAdUnitId();
      loaded = "Loaded amazon interstitial";
      failedPrefix = "Failed to load amazon interstitial with message ";
      break;
    case kRewarded:
      request = prebid_->VideoRequest(320, 480, adsSettings_->RewardedSlotId());
      unitId = applovinAdsSettings_->RewardedAdUnitId();
      family = sdk::mediation::Family::Rewarded;
      loaded = "Loaded amazon rewarded ad";
      failedPrefix = "Failed to load amazon rewarded ad with message ";
      break;
  }

  auto pending = std::make_shared<Request>();
  pending->done = std::move(done);
  // Weak, so a request in flight does not keep the preloader alive. The preloader has to be owned
  // by a shared_ptr, as CreateProvider arranges; otherwise this pointer is empty and preparing_
  // would stay set.
  std::weak_ptr<AmazonAdsPreloader> weak = weak_from_this();
  // Runs on the main thread: the answer's log line, done, and the flag, once.
  auto finish = [weak, pending, format](bool warning, std::string line) {
    // The answer and the time limit both come here, and the first wins. With a limit of 5 s and an
    // answer after 7 s, done runs at about 5 s; the late answer still sets its parameter but stops
    // here.
    if (pending->finished) return;
    pending->finished = true;
    // Locked before done runs, so the preloader lives until its flag is cleared even if done drops
    // the last owner. If it is already gone, done still runs.
    auto self = weak.lock();
    if (warning) {
      DevLog::Warn(line);
    } else {
      DevLog::Info(line);
    }
    if (pending->done) pending->done();
    if (self) self->preparing_[format] = false;
  };
  auto mediation = mediation_;
  // A plain pointer, so the loop has to outlive the requests in flight.
  engine::FrameLoop* loop = &loop_;
  auto setLocal = [mediation, family, unitId](const char* key, std::any value) {
    if (family == sdk::mediation::Family::Banner) {
      mediation->Banners.SetBannerLocalExtraParameter(unitId, key, std::move(value));
    } else if (family == sdk::mediation::Family::Rewarded) {
      mediation->RewardedAds.SetLocalExtraParameter(unitId, key, std::move(value));
    } else {
      mediation->Interstitials.SetLocalExtraParameter(unitId, key, std::move(value));
    }
  };
  request->OnSuccess([setLocal, loop, finish, loaded](std::any response) {
    // Set before the post, so the parameter is in place when done runs. finish is posted rather
    // than called because its `finished` flag is a plain bool, kept to the main thread.
    setLocal(kResponseKey, std::move(response));
    loop->Post([finish, loaded] { finish(false, loaded); });
  });
  request->OnFailure([setLocal, loop, finish, failedPrefix](sdk::prebid::BidError error) {
    setLocal(kErrorKey, error.Error);
    loop->Post([finish, failedPrefix, message = error.MessageText] { finish(true, failedPrefix + message); });
  });
  request->Send();
  // With a limit of 0 or less no timer starts, and done waits for the answer alone.
  if (bidTimeLimit_ > 0) {
    const double limit = bidTimeLimit_;
    FinishAfter(
        pending,
        [finish, limit, unitId] {
          finish(true, "No pre-bid answer for " + unitId + " within " + Tools::InvariantNumber(limit) +
                           "s; loading goes on without it");
        },
        limit)
        .Forget();
  }
}

AmazonAdsPreloaderFactory::AmazonAdsPreloaderFactory(std::shared_ptr<const Config::IAmazonAdsSettings> amazonAdsSettings,
                                                     std::shared_ptr<const IApplovinAdsSettings> applovinAdsSettings,
                                                     std::shared_ptr<sdk::prebid::SimPrebidSdk> prebid,
                                                     std::shared_ptr<sdk::mediation::SimMediationSdk> mediation,
                                                     engine::FrameLoop& loop, std::vector<AdChannel> preloadedChannels)
    : amazonAdsSettings_(std::move(amazonAdsSettings)),
      applovinAdsSettings_(std::move(applovinAdsSettings)),
      prebid_(std::move(prebid)),
      mediation_(std::move(mediation)),
      loop_(loop),
      preloadedChannels_(std::move(preloadedChannels)) {}

std::shared_ptr<IAdsPreloader> AmazonAdsPreloaderFactory::CreateProvider(AdChannel channel) {
  if (std::find(preloadedChannels_.begin(), preloadedChannels_.end(), channel) == preloadedChannels_.end()) {
    return std::make_shared<NoopAdsPreloader>();
  }
  // Each call builds a new preloader with its own flags, so two preloaded channels send their own
  // requests. The bid time limit is left at the constructor's default.
  return std::make_shared<AmazonAdsPreloader>(amazonAdsSettings_, applovinAdsSettings_, prebid_, mediation_, loop_);
}

}  // namespace BW::Ads::Preloader
