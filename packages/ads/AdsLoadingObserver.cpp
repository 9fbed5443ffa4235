/*
 * Lets callers await a loaded ad of a given type and channel. WhenLoaded answers at once if a unit
 * is filled, and otherwise stores a subscription whose promise is completed in one of three ways:
 * CheckPromises finds a filled unit, the token is cancelled, or the observer is destroyed. Waiters
 * get a result in each case, not an exception. Nothing is polled, so a fill reaches waiters only
 * when CheckPromises runs.
 */
#include "ads/AdsLoadingObserver.h"

#include <algorithm>

namespace BW::Ads::Tools {

using Providers::AdUnitStatus;

bool AdsLoadingObserver::IsLoaded(Ad type, AdChannel channel) const {
  const auto units = controller_.Units().Get(type, channel);
  return std::any_of(units.begin(), units.end(),
                     [](const AdUnits::UnitPtr& unit) { return unit->Status() == AdUnitStatus::Filled; });
}

AdCallbackResult AdsLoadingObserver::GetIntermediateResult(Ad type, AdChannel channel) const {
  if (IsLoaded(type, channel)) return AdCallbackResult::Completed();
  const auto units = controller_.Units().Get(type, channel);
  // Any filled unit counts as loaded, but the failure is taken from the first unit alone.
  if (!units.empty() && units.front()->LastFailure()) return AdCallbackResult::FromFailure(*units.front()->LastFailure());
  return AdCallbackResult::NotReady();
}

engine::Task<AdCallbackResult> AdsLoadingObserver::WhenLoaded(Ad type, AdChannel channel,
                                                              engine::CancellationToken token) {
  AdCallbackResult now = GetIntermediateResult(type, channel);
  if (now.Success) {
    engine::TaskCompletionSource<AdCallbackResult> done;
    done.TrySetResult(now);
    return done.Task();
  }
  const std::uint64_t id = ++nextId_;
  // Stored before the token is registered, so the cancel handler can find the entry by its id.
  subscriptions_.push_back({{}, type, channel, id});
  auto promise = subscriptions_.back().Promise;
  auto registration = std::make_shared<engine::CancellationRegistration>(
      token.Register([this, promise, type, channel, id]() mutable {
        // Cancelling yields the state at that moment, which may be Completed if a unit filled
        // since the last check.
        promise.TrySetResult(GetIntermediateResult(type, channel));
        Unsubscribe(id);
      }));
  return Await(promise.Task(), registration);
}

engine::Task<AdCallbackResult> AdsLoadingObserver::Await(engine::Task<AdCallbackResult> result,
                                                         std::shared_ptr<engine::CancellationRegistration> registration) {
  AdCallbackResult value = co_await result;
  // Ends the token's hold on this observer once the wait is over, so a later cancel does not call
  // back into it.
  registration->Dispose();
  co_return value;
}

AdsLoadingObserver::~AdsLoadingObserver() {
  // Taken out first: a waiter resumed here may cancel its other waits, which unsubscribe.
  auto open = std::move(subscriptions_);
  subscriptions_.clear();
  for (auto& subscription : open) subscription.Promise.TrySetResult(AdCallbackResult::NotReady());
}

void AdsLoadingObserver::Unsubscribe(std::uint64_t id) {
  auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                         [id](const Subscription& subscription) { return subscription.Id == id; });
  // The entry may already be gone, taken out by CheckPromises or the destructor; then nothing
  // happens.
  if (it != subscriptions_.end()) subscriptions_.erase(it);
}

void AdsLoadingObserver::CheckPromises() {
  // Newest first, as waiters expect; taken out before any result is set.
  std::vector<engine::TaskCompletionSource<AdCallbackResult>> resolved;
  for (auto it = subscriptions_.rbegin(); it != subscriptions_.rend();) {
    if (IsLoaded(it->Type, it->Channel)) {
      resolved.push_back(it->Promise);
      // Erasing through a reverse iterator: next(it).base() is the forward position of the same
      // element. With A, B, C and B erased, erase returns C, and the reverse iterator built from
      // it points at A, the next older one.
      it = decltype(it)(subscriptions_.erase(std::next(it).base()));
    } else {
      ++it;
    }
  }
  // Completed after the loop because a resumed waiter may subscribe or unsubscribe, which would
  // invalidate the iterator.
  for (auto& promise : resolved) promise.TrySetResult(AdCallbackResult::Completed());
}

}  // namespace BW::Ads::Tools
