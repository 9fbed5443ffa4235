/*
 * Creates the mediation network's ad units while collecting their ids, then starts the SDK with
 * the collected list. Units therefore have to be created before the start, or their ids are
 * missing from what the SDK is given. A start has two possible answers, the SDK's event and a
 * timer, and both meet in one shared start record that lets only the first through. The provider
 * alone owns that record and the others refer to it weakly, so destroying the provider or starting
 * again silences whatever is still pending.
 */
#include "ads/ApplovinAdsProvider.h"

#include <stdexcept>

#include "ads/AdsControllerConfig.h"
#include "ads/AdsDebug.h"
#include "ads/ApplovinAdInfoUtils.h"
#include "ads/ApplovinBannerAdUnit.h"
#include "ads/ApplovinInterstitialProvider.h"
#include "ads/ApplovinRewardedAdProvider.h"
#include "engine/async/Task.h"

namespace BW::Ads::Providers {

// One start: the callback is answered once, by the SDK or by the time limit, whichever comes first.
struct ApplovinAdsProvider::Start {
  std::function<void(bool)> callback;
  bool answered = false;
  void Answer(bool started) {
    if (answered) return;
    // Set before the callback runs, so a callback that leads back here finds the start already
    // answered. A null callback uses up the answer too.
    answered = true;
    if (callback) callback(started);
  }
};

namespace {
// The owner is held weakly across the wait, so the timer does not keep a dropped start alive. The
// parameters are taken by value because the coroutine outlives the call that made it.
engine::Task<> AnswerAfter(std::weak_ptr<void> owner, std::function<void()> answer, double seconds) {
  co_await engine::Delay(seconds, engine::Clock::Realtime);
  if (owner.lock()) answer();
}
}  // namespace

ApplovinAdsProvider::ApplovinAdsProvider(std::shared_ptr<const IApplovinAdsSettings> settings,
                                         std::vector<std::shared_ptr<IApplovinNetworkInitializer>> initializers,
                                         std::shared_ptr<sdk::mediation::SimMediationSdk> sdk, engine::FrameLoop& loop,
                                         double sdkStartTimeLimit)
    : settings_(std::move(settings)),
      initializers_(std::move(initializers)),
      sdk_(std::move(sdk)),
      loop_(loop),
      sdkStartTimeLimit_(sdkStartTimeLimit) {
  managedBackToBackAdUnits_.reserve(8);
  adUnits_.reserve(8);
}

ApplovinAdsProvider::~ApplovinAdsProvider() {
  if (subscription_) sdk_->SdkInitialized.Unsubscribe(subscription_);
}

bool ApplovinAdsProvider::SupportsReserveAdChannel(Ad type) const {
  switch (type) {
    case Ad::Banner: return false;
    case Ad::Interstitial:
    case Ad::Rewarded: return true;
  }
  // Reached only by a value outside the enum's handled cases.
  throw std::out_of_range("adType");
}

void ApplovinAdsProvider::Initialize(const AdsControllerConfig& config, std::function<void(bool)> callback) {
  // A repeated start replaces the earlier subscription, so the SDK's event is not handled twice.
  // The earlier record is then released, and if it was still unanswered its callback is never
  // called.
  if (subscription_) sdk_->SdkInitialized.Unsubscribe(subscription_);
  start_ = std::make_shared<Start>();
  start_->callback = std::move(callback);
  std::weak_ptr<Start> weakStart = start_;
  engine::FrameLoop* loop = &loop_;
  auto initializers = initializers_;
  // Weakly: the network keeps its handlers, and a handler that kept the network would keep it for ever.
  std::weak_ptr<sdk::mediation::SimMediationSdk> weakSdk = sdk_;
  const bool muted = settings_ && settings_->StartAdsMuted();
  // Subscribed before the SDK is started, so that even an immediate report is not missed. The
  // handler captures no pointer to the provider, which may be gone when it runs.
  subscription_ = sdk_->SdkInitialized.Subscribe(
      [weakStart, loop, initializers, weakSdk, muted](const sdk::mediation::SdkConfiguration& configuration) {
        // The work is moved to the frame loop, and the configuration is copied because the
        // reference need not outlive the event.
        loop->Post([weakStart, initializers, weakSdk, muted, configuration] {
          auto start = weakStart.lock();
          auto sdk = weakSdk.lock();
          if (!start || !sdk) return;
          // The initializers and the mute setting come before the answer, so ads started by the
          // callback find both in place. They also run for a report that comes after the time
          // limit; only its answer is then ignored.
          for (const auto& initializer : initializers) initializer->Initialize(configuration);
          sdk->SetMuted(muted);
          start->Answer(configuration.IsSuccessfullyInitialized);
        });
      });
  sdk_->SetSdkKey(settings_ ? settings_->SdkKey() : std::string());
  // Has to precede the SDK start, as does the key. The ids are joined in creation order without a
  // leading comma, such as "r1,s1,r2".
  if (!config.enableBackToBackLoading && !managedBackToBackAdUnits_.empty()) {
    std::string joined;
    for (const auto& id : managedBackToBackAdUnits_) joined += (joined.empty() ? "" : ",") + id;
    sdk_->SetExtraParameter(AdsConstants::APPLOVIN_DISABLE_B2B_AD_UNITS_KEY, joined);
    Tools::AdsDebug::Log(std::string("Set MaxSDK extra parameter \"") + AdsConstants::APPLOVIN_DISABLE_B2B_AD_UNITS_KEY +
                         "\":\"" + joined + "\"");
  }
  sdk_->InitializeSdk(adUnits_);
  // A limit of zero or less switches the timer off, and the callback then waits for the SDK
  // however long it takes.
  if (sdkStartTimeLimit_ > 0) {
    const double limit = sdkStartTimeLimit_;
    AnswerAfter(
        start_,
        [weakStart, limit] {
          auto start = weakStart.lock();
          if (!start || start->answered) return;
          Tools::AdsDebug::LogWarning("The mediation SDK did not report its start within " +
                                      Tools::InvariantNumber(limit) + "s; the ads go on without waiting for it");
          // Answers true although nothing was reported; a later report, even of a failure, no
          // longer reaches the callback.
          start->Answer(true);
        },
        limit)
        .Forget();
  }
}

// Units that force back-to-back loading stay out of the managed list, so the parameter that
// disables it never names them on their account. The settings are read without a check and must
// not be null.
void ApplovinAdsProvider::RecordFullscreen(const Config::AdUnitSettingsPtr& settings) {
  adUnits_.push_back(settings->AndroidId);
  if (!settings->ForceBackToBackLoading) managedBackToBackAdUnits_.push_back(settings->AndroidId);
}

std::shared_ptr<IInterstitialAdUnit> ApplovinAdsProvider::CreateInterstitialAdUnit(
    const Config::AdUnitSettingsPtr& settings) {
  RecordFullscreen(settings);
  return ApplovinInterstitialProvider::Create(settings, settings_, sdk_, loop_);
}

std::shared_ptr<IRewardedAdUnit> ApplovinAdsProvider::CreateRewardedAdUnit(const Config::AdUnitSettingsPtr& settings) {
  RecordFullscreen(settings);
  return ApplovinRewardedAdProvider::Create(settings, settings_, sdk_, loop_);
}

std::shared_ptr<IBannerAdUnit> ApplovinAdsProvider::CreateBannerAdUnit(const Config::AdUnitSettingsPtr& settings) {
  // A banner joins the start list only; back-to-back loading is tracked for the fullscreen kinds.
  adUnits_.push_back(settings->AndroidId);
  return ApplovinBannerAdUnit::Create(settings, settings_, sdk_, loop_);
}

}  // namespace BW::Ads::Providers
