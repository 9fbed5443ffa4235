#pragma once
// Turns the controller's error events and its did-fail events into one report per failed show, so
// analytics can say why an ad the player asked for was not shown. The report carries the first
// error of the show, except that a failed load gives way to the first later error of another kind
// (the load failure is usually the less telling one). A failed show with no error before it (a
// dismissal or a skip) is not reported. Main thread only, inside the controller's events.

#include <optional>
#include <string>

#include "ads/IAdsController.h"
#include "engine/core/Signal.h"

namespace BW::Ads {

class AdsFailureTracker {
 public:
  struct FailInfo {
    AdFailure Failure;
    Ad AdFormat = Ad::Interstitial;
    // None when no unit was known (a busy refusal, say).
    std::optional<Ads::AdChannel> AdChannel;
    std::string Placement;
    std::optional<std::string> AdUnit;
    std::optional<std::string> Mediation;
    // "Ad failure: {reason} for {format} in {channel} at {placement} at mediation {m} with ad unit {id}".
    std::string ToString() const;
    friend bool operator==(const FailInfo&, const FailInfo&) = default;
  };

  explicit AdsFailureTracker(IAdsController& controller);
  AdsFailureTracker(const AdsFailureTracker&) = delete;
  AdsFailureTracker& operator=(const AdsFailureTracker&) = delete;

  engine::Signal<const FailInfo&> OnAdFailure;
  void ClearCache() { cached_.reset(); }

 private:
  struct Cached {
    AdFailure Failure;
    Ad AdFormat;
    std::optional<Ads::AdChannel> Channel;
    std::optional<std::string> AdUnitId;
  };
  void OnAnyAdError(Ad format, const Providers::IAdUnit* unit, const AdFailure& failure);
  void OnDidFail(const std::string& placement);

  std::optional<Cached> cached_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Ads
