/*
 * Runs a fullscreen ad through one cycle: Load moves the unit to Loading, the SDK's answer makes
 * it Filled or Empty, Show makes it Showing, and a closed or failed display makes it Empty again
 * and answers the waiting callback. Derived units adjust the cycle through virtual hooks for the
 * failure reason, the close result, the fill, the show start and the reward. Subscribe must run
 * once after construction, and its order fixes the positions the destructor uses. Revenue and
 * clicks may be held back for a while so that they can carry the creative id.
 */
#include "ads/ApplovinFullscreenUnit.h"

#include "ads/AdsDebug.h"
#include "ads/ApplovinAdInfoUtils.h"
#include "ads/ScheduleLoadUtility.h"
#include "engine/async/Task.h"

namespace BW::Ads {

using Providers::AdUnitStatus;

// Does not subscribe: the handlers need weak_from_this, which works only once a shared pointer
// owns the unit, so the derived factories call Subscribe afterwards.
template <class Interface>
ApplovinFullscreenUnit<Interface>::ApplovinFullscreenUnit(const Config::AdUnitSettingsPtr& settings,
                                                          std::shared_ptr<const IApplovinAdsSettings> adsSettings,
                                                          std::shared_ptr<sdk::mediation::SimMediationSdk> sdk,
                                                          engine::FrameLoop& loop, sdk::mediation::Family family)
    : Providers::AdUnitImpl<Interface>(settings),
      adsSettings_(std::move(adsSettings)),
      sdk_(std::move(sdk)),
      loop_(loop),
      family_(family) {}

template <class Interface>
ApplovinFullscreenUnit<Interface>::~ApplovinFullscreenUnit() {
  // Members are destroyed after this body, so sdk_ and the family it holds are still alive here.
  auto& family = Family();
  // Handlers are removed in the order they were added, one per event.
  if (subscriptions_.size() < 9) return;
  family.Loaded.Unsubscribe(subscriptions_[0]);
  family.LoadFailed.Unsubscribe(subscriptions_[1]);
  family.Displayed.Unsubscribe(subscriptions_[2]);
  family.Hidden.Unsubscribe(subscriptions_[3]);
  family.DisplayFailed.Unsubscribe(subscriptions_[4]);
  family.RevenuePaid.Unsubscribe(subscriptions_[5]);
  family.Clicked.Unsubscribe(subscriptions_[6]);
  family.ReviewCreativeIdGenerated.Unsubscribe(subscriptions_[7]);
  family.ReceivedReward.Unsubscribe(subscriptions_[8]);
}

template <class Interface>
sdk::mediation::FullscreenAds& ApplovinFullscreenUnit<Interface>::Family() const {
  // The reference points into the object held by sdk_. A value other than Rewarded selects the
  // interstitials.
  return family_ == sdk::mediation::Family::Rewarded ? sdk_->RewardedAds : sdk_->Interstitials;
}

// Wraps a handler of this unit's events: other ids are ignored on the SDK's thread, and the work
// runs on the main thread while the unit lives.
template <class Interface>
template <class Handler>
auto ApplovinFullscreenUnit<Interface>::OnMain(Handler handler) {
  std::weak_ptr<ApplovinFullscreenUnit> weak = this->weak_from_this();
  // The id and the loop are captured by value, so the filter needs no access to the unit on the
  // SDK's thread.
  return [weak, handler, id = this->adUnitId_, loop = &loop_](const std::string& unitId, const auto&... args) {
    if (unitId != id) return;
    // The arguments are copied into the task, since the SDK's references may be gone when it runs.
    // The locked pointer then keeps the unit alive until its handler returns, even if a listener
    // releases it.
    loop->Post([weak, handler, args...] {
      if (auto self = weak.lock()) handler(*self, args...);
    });
  };
}

template <class Interface>
void ApplovinFullscreenUnit<Interface>::Subscribe() {
  using sdk::mediation::AdInfo;
  using sdk::mediation::ErrorInfo;
  // Nine subscriptions follow, and their positions 0 to 8 must match the destructor.
  auto& family = Family();
  // Status and details are set first, then OnFilled runs, then Loaded is raised, so rewarded load
  // callbacks come before the event's listeners and both see a filled unit.
  subscriptions_.push_back(family.Loaded.Subscribe(OnMain([](ApplovinFullscreenUnit& self, const AdInfo& info) {
    self.lastFailure_.reset();
    self.status_ = AdUnitStatus::Filled;
    self.loadedAdDetails_ = ApplovinAdInfoUtils::ToAdDetails(info);
    self.OnFilled();
    self.Loaded.Raise(self);
  })));
  // Empty lets the next Load through. The hook's reason is a fallback: code 204 gives NoFill for
  // both families, while -5001 gives the family's own reason.
  subscriptions_.push_back(family.LoadFailed.Subscribe(OnMain([](ApplovinFullscreenUnit& self, const ErrorInfo& error) {
    self.status_ = AdUnitStatus::Empty;
    AdFailure failure = AdFailure::FromLoadError(error.Code, self.LoadFailureReason());
    failure.WaterfallInfo = Info::WaterfallFromErrorInfo(&error);
    self.lastFailure_ = failure;
    self.LoadFailed.Raise(self, failure);
  })));
  // Show has already set Showing, so there is nothing to do; the entry still holds position 2 for
  // the destructor.
  subscriptions_.push_back(family.Displayed.Subscribe(OnMain([](ApplovinFullscreenUnit&, const AdInfo&) {})));
  // The result is taken before any listener runs, because a listener that starts another show
  // would reset the reward flag. Shown goes out before CompleteShow, which clears the placement.
  subscriptions_.push_back(family.Hidden.Subscribe(OnMain([](ApplovinFullscreenUnit& self, const AdInfo&) {
    self.lastFailure_.reset();
    self.status_ = AdUnitStatus::Empty;
    const AdCallbackResult result = self.HiddenResult();
    self.Shown.Raise(self, self.placement_, result);
    self.CompleteShow(result);
  })));
  subscriptions_.push_back(family.DisplayFailed.Subscribe(
      OnMain([](ApplovinFullscreenUnit& self, const ErrorInfo& error, const AdInfo& info) {
        self.status_ = AdUnitStatus::Empty;
        const AdFailure failure = FromDisplayError(error, info);
        // Kept so that a later Show without a ready ad can report why.
        self.lastFailure_ = failure;
        const AdCallbackResult result = AdCallbackResult::FromFailure(failure);
        self.ShowFailed.Raise(self, self.placement_, result);
        self.CompleteShow(result);
      })));
  // Negative revenue raises no event; zero does.
  subscriptions_.push_back(family.RevenuePaid.Subscribe(OnMain([](ApplovinFullscreenUnit& self, const AdInfo& info) {
    if (info.Revenue < 0) return;
    self.HandleRevenue(info);
  })));
  subscriptions_.push_back(family.Clicked.Subscribe(
      OnMain([](ApplovinFullscreenUnit& self, const AdInfo& info) { self.HandleClick(info); })));
  subscriptions_.push_back(family.ReviewCreativeIdGenerated.Subscribe(
      OnMain([](ApplovinFullscreenUnit& self, const std::string& creativeId, const AdInfo&) {
        // A wait already under way is not cut short by this; it reads the id when its time is up.
        self.adReviewCreativeId_ = creativeId;
        Tools::AdsDebug::Log("ad review creative id generated: " + creativeId);
      })));
  subscriptions_.push_back(family.ReceivedReward.Subscribe(
      OnMain([](ApplovinFullscreenUnit& self, const sdk::mediation::Reward& reward, const AdInfo&) {
        self.OnReward(reward);
      })));
}

namespace {

// The creative id may come a moment after the revenue or the click; wait for it once, on real time.
template <class Unit>
engine::Task<> RaiseAfter(std::weak_ptr<Unit> weak, float timeout, std::function<void(Unit&)> raise) {
  // The parameters are taken by value and so live in the coroutine across the wait. The weak
  // pointer lets the unit go meanwhile, and then the event is dropped.
  co_await engine::Delay(timeout, engine::Clock::Realtime);
  if (auto self = weak.lock()) raise(*self);
}

}  // namespace

template <class Interface>
void ApplovinFullscreenUnit<Interface>::RaiseWhenCreativeIdKnown(std::function<void(ApplovinFullscreenUnit&)> raise) {
  const float timeout = adsSettings_ ? adsSettings_->AdReviewCreativeIdTimeout() : -1.0f;
  // Without settings the timeout is -1, which means no wait, and the negated test treats NaN
  // alike. With a timeout of 2 and no id yet, the event comes two seconds later with or without
  // the id.
  if (adReviewCreativeId_ || !(timeout > 0)) {
    raise(*this);
    return;
  }
  RaiseAfter<ApplovinFullscreenUnit>(this->weak_from_this(), timeout, std::move(raise)).Forget();
}

template <class Interface>
void ApplovinFullscreenUnit<Interface>::HandleRevenue(const sdk::mediation::AdInfo& info) {
  // The ad info is copied for the wait, but the creative id is read only when the event is raised.
  RaiseWhenCreativeIdKnown([info](ApplovinFullscreenUnit& self) {
    self.RevenuePaid.Raise(
        ApplovinAdInfoUtils::ToRevenuePaidInfo(info, self.Type(), self.placement_, self.adReviewCreativeId_));
  });
}

template <class Interface>
void ApplovinFullscreenUnit<Interface>::HandleClick(const sdk::mediation::AdInfo& info) {
  RaiseWhenCreativeIdKnown([info](ApplovinFullscreenUnit& self) {
    self.Clicked.Raise(ApplovinAdInfoUtils::ToClickInfo(info, self.Type(), self.placement_, self.adReviewCreativeId_));
  });
}

template <class Interface>
void ApplovinFullscreenUnit<Interface>::Load() {
  // LoadingScheduled is not listed, so a load that was put off can still start.
  if (this->status_ == AdUnitStatus::Loading || this->status_ == AdUnitStatus::Filled ||
      this->status_ == AdUnitStatus::Showing) {
    return;
  }
  this->status_ = AdUnitStatus::Loading;
  // Details and creative id belong to the previous ad and must not be reported for the next. The
  // last failure stays until a fill or a close, for Show to report.
  this->loadedAdDetails_.reset();
  adReviewCreativeId_.reset();
  auto& family = Family();
  // Sent on each load even when unset, so a cleared floor replaces the one from the load before.
  family.SetExtraParameter(this->adUnitId_, AdsConstants::APPLOVIN_BIDFLOOR_KEY,
                           cpm_ ? std::optional(Tools::InvariantNumber(*cpm_)) : std::nullopt);
  // An override wins over the settings, and without either it is false. The parameter has the
  // opposite sense: auto-retry off is sent as "true".
  const bool autoRetry = autoRetryOverride_ ? *autoRetryOverride_ : (this->settings_ && this->settings_->AutoRetry);
  family.SetExtraParameter(this->adUnitId_, AdsConstants::APPLOVIN_DISABLE_AUTO_RETRIES_KEY,
                           autoRetry ? "false" : "true");
  family.Load(this->adUnitId_);
}

template <class Interface>
void ApplovinFullscreenUnit<Interface>::ScheduleLoad(double seconds) {
  Tools::ScheduleLoadImpl(this->shared_from_this(), this->status_, seconds);
}

template <class Interface>
void ApplovinFullscreenUnit<Interface>::Show(const std::string& placement,
                                             Providers::IFullscreenAdUnit::ShowCallback callback) {
  OnShowStarting();
  auto& family = Family();
  // The SDK is asked, not status_. A refusal answers inside this call and leaves the status, the
  // placement and a callback already waiting untouched.
  if (!family.IsReady(this->adUnitId_)) {
    if (callback) callback(AdCallbackResult::FromFailure(this->lastFailure_ ? *this->lastFailure_ : AdFailure::NotReady()));
    return;
  }
  this->status_ = AdUnitStatus::Showing;
  // The slot is emptied before the earlier caller hears Busy, so that callback cannot be answered
  // a second time.
  if (auto earlier = std::exchange(cachedCallback_, nullptr)) earlier(AdCallbackResult::Busy());
  cachedCallback_ = std::move(callback);
  placement_ = placement;
  family.Show(this->adUnitId_, placement);
}

template <class Interface>
void ApplovinFullscreenUnit<Interface>::CompleteShow(const AdCallbackResult& result) {
  // Emptying the slot first means a callback that shows again stores its own without losing it
  // here.
  auto callback = std::exchange(cachedCallback_, nullptr);
  if (callback) callback(result);
  placement_.clear();
}

template <class Interface>
bool ApplovinFullscreenUnit<Interface>::SetPriceFloor(std::optional<double> cpi) {
  // Takes effect at the next Load; an ad already requested keeps its floor. For example, 0.0154321
  // is sent as "15.43".
  cpm_ = cpi ? std::optional(Tools::FloorCpm(*cpi)) : std::nullopt;
  return true;
}

template <class Interface>
bool ApplovinFullscreenUnit<Interface>::OverrideAutoRetry(std::optional<bool> autoRetry) {
  // No value hands the decision back to the settings, from the next Load on.
  autoRetryOverride_ = autoRetry;
  return true;
}

// The member bodies are visible only in this source file, so a unit over another interface needs
// its own instantiation here.
template class ApplovinFullscreenUnit<Providers::IInterstitialAdUnit>;
template class ApplovinFullscreenUnit<Providers::IRewardedAdUnit>;

}  // namespace BW::Ads
