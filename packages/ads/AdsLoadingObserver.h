#pragma once
// Lets a caller await the moment any unit of one (format, channel) group holds a loaded ad. It loads
// nothing itself; the controller calls CheckPromises after every unit event. A wait ends with a fill
// (Completed) or with its token's cancellation (the group's state at that moment). Main thread only.
//
// Results resume their waiters inline, and a waiter's continuation may start or cancel other waits
// (the first-session plugin cancels its other two). So CheckPromises first takes the resolved
// entries out of the list and only then sets their results: the list is never walked while a
// continuation can change it.

#include <cstdint>
#include <memory>
#include <vector>

#include "ads/IAdsController.h"
#include "engine/async/Task.h"

namespace BW::Ads::Tools {

class AdsLoadingObserver {
 public:
  explicit AdsLoadingObserver(IAdsController& controller) : controller_(controller) {}
  // Waits still open end, not loaded, so no waiting coroutine is left suspended for ever.
  ~AdsLoadingObserver();
  AdsLoadingObserver(const AdsLoadingObserver&) = delete;
  AdsLoadingObserver& operator=(const AdsLoadingObserver&) = delete;

  engine::Task<AdCallbackResult> WhenLoaded(Ad type, AdChannel channel, engine::CancellationToken token = {});
  void CheckPromises();
  // Completed when a unit of the group is filled; else the first unit's last failure, else NotReady.
  AdCallbackResult GetIntermediateResult(Ad type, AdChannel channel) const;

  std::size_t SubscriptionCount() const { return subscriptions_.size(); }

 private:
  struct Subscription {
    engine::TaskCompletionSource<AdCallbackResult> Promise;
    Ad Type;
    AdChannel Channel;
    std::uint64_t Id;
  };
  static engine::Task<AdCallbackResult> Await(engine::Task<AdCallbackResult> result,
                                              std::shared_ptr<engine::CancellationRegistration> registration);
  bool IsLoaded(Ad type, AdChannel channel) const;
  void Unsubscribe(std::uint64_t id);

  IAdsController& controller_;
  std::vector<Subscription> subscriptions_;
  std::uint64_t nextId_ = 0;
};

}  // namespace BW::Ads::Tools
