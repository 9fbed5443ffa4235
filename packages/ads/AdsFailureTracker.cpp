/*
 * Pairs an ad error with the failed show that follows it, by order of arrival alone: neither
 * placement nor format is compared. OnAnyAdError fills the one-entry cache, OnDidFail turns it
 * into a FailInfo and raises OnAdFailure, and a successful show of either format empties it.
 */
#include "ads/AdsFailureTracker.h"

#include <fmt/format.h>

namespace BW::Ads {

std::string AdsFailureTracker::FailInfo::ToString() const {
  return fmt::format("Ad failure: {0} for {1} in {2} at {3} at mediation {4} with ad unit {5}",
                     EnumName(Failure.Reason), EnumName(AdFormat), AdChannel ? EnumName(*AdChannel) : "", Placement,
                     Mediation.value_or(""), AdUnit.value_or(""));
}

AdsFailureTracker::AdsFailureTracker(IAdsController& controller) {
  connections_ += controller.AnyAdErrorOccured.Connect(
      [this](const std::string&, Ad format, Providers::IAdUnit* unit, const AdFailure& failure) {
        OnAnyAdError(format, unit, failure);
      });
  connections_ += controller.InterstitialDidFail.Connect(
      [this](const std::string& placement, const AdCallbackResult&) { OnDidFail(placement); });
  connections_ += controller.RewardedDidFail.Connect(
      [this](const std::string& placement, const AdCallbackResult&) { OnDidFail(placement); });
  connections_ += controller.InterstitialDidShow.Connect([this](const std::string&) { ClearCache(); });
  connections_ += controller.RewardedDidShow.Connect(
      [this](const std::string&, const AdCallbackResult&) { ClearCache(); });
}

void AdsFailureTracker::OnAnyAdError(Ad format, const Providers::IAdUnit* unit, const AdFailure& failure) {
  // For the errors FailedToLoad, NoFill, Timeout the cache ends up with NoFill: the second
  // replaces the first, and the third is dropped because the cached reason is no longer
  // FailedToLoad.
  if (cached_ && !(cached_->Failure.Reason == AdFailureReason::FailedToLoad &&
                   failure.Reason != AdFailureReason::FailedToLoad)) {
    return;
  }
  // Channel and id are read now, so the unit itself is not needed when the show fails later.
  cached_ = Cached{failure, format, unit ? std::optional(unit->Channel()) : std::nullopt,
                   unit ? std::optional(unit->AdUnitId()) : std::nullopt};
}

void AdsFailureTracker::OnDidFail(const std::string& placement) {
  if (!cached_) return;
  FailInfo info{cached_->Failure, cached_->AdFormat, cached_->Channel, placement, cached_->AdUnitId,
                cached_->Failure.Mediation};
  // Emptied before the raise, so an error set off by a handler is cached afresh and not blocked or
  // wiped by this one.
  cached_.reset();
  OnAdFailure.Raise(info);
}

}  // namespace BW::Ads
