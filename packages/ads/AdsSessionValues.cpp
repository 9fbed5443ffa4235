/*
 * Records triggers, skips and shows as counters and times, and answers lookups by ad type or
 * placement. A placement without an entry reads as 0, and a lookup adds none. Lookups by type
 * accept interstitial and rewarded and throw for other formats.
 */
#include "ads/AdsSessionValues.h"

#include <stdexcept>

namespace BW::Ads {

std::int32_t IAdsSessionValues::GetPostbidConsecutiveShows(Ad type) const {
  if (type == Ad::Rewarded) return PostbidConsecutiveRewardShows();
  if (type == Ad::Interstitial) return PostbidConsecutiveInterstitialShows();
  throw std::out_of_range("type");
}

double AdsSessionValues::GetLastTimeAdWasShown(Ad type) const {
  if (type == Ad::Interstitial) return lastInterstitialTime_;
  if (type == Ad::Rewarded) return lastRewardedTime_;
  throw std::out_of_range("not supported");
}

const std::string& AdsSessionValues::GetLastShownAdPlacement(Ad type) const {
  if (type == Ad::Interstitial) return lastInterstitialPlacement_;
  if (type == Ad::Rewarded) return lastRewardedPlacement_;
  throw std::out_of_range("not supported");
}

std::int32_t AdsSessionValues::GetConsecutiveSkips(const std::string& placement) const {
  auto it = consecutiveSkips_.find(placement);
  return it == consecutiveSkips_.end() ? 0 : it->second;
}

std::int32_t AdsSessionValues::GetInterstitialTriggerCount(const std::string& placement) const {
  auto it = triggerCounts_.find(placement);
  return it == triggerCounts_.end() ? 0 : it->second;
}

// Forgets the last shows and the postbid runs and restarts the app time. Trigger and skip counts,
// the session number, retention day and progress are kept.
void AdsSessionValues::Reset() {
  lastInterstitialTime_ = kNever;
  lastRewardedTime_ = kNever;
  lastInterstitialPlacement_.clear();
  lastRewardedPlacement_.clear();
  appStartTime_ = clocks_.realtime();
  postbidInterstitialShows_ = 0;
  postbidRewardShows_ = 0;
}

void AdsSessionValues::InterstitialTriggered(const std::string& placement) {
  ++triggerCounts_[placement];
  triggeredAdPlacement_ = placement;
  ++triggerCount_;
}

// Ends the skip run of this placement and the total run, but not the runs of other placements.
// After two skips of A and one of B the total is 3; a request for A leaves A at 0, B at 1 and the
// total at 0.
void AdsSessionValues::InterstitialDidRequest(const std::string& placement) {
  if (auto it = consecutiveSkips_.find(placement); it != consecutiveSkips_.end()) it->second = 0;
  totalConsecutiveSkips_ = 0;
}

void AdsSessionValues::InterstitialSkipped(const std::string& placement) {
  ++consecutiveSkips_[placement];
  ++totalConsecutiveSkips_;
}

void AdsSessionValues::InterstitialShown(const std::string& placement) {
  lastInterstitialPlacement_ = placement;
  lastInterstitialTime_ = clocks_.unscaled();
  ++interstitialsSinceLastDouble_;
}

void AdsSessionValues::RewardedAdShown(const std::string& placement) {
  lastRewardedPlacement_ = placement;
  lastRewardedTime_ = clocks_.unscaled();
}

// Counts as the latest interstitial like InterstitialShown, but restarts the since-last-double
// count instead of raising it.
void AdsSessionValues::DoubleInterstitialShown(const std::string& placement) {
  lastInterstitialPlacement_ = placement;
  lastInterstitialTime_ = clocks_.unscaled();
  interstitialsSinceLastDouble_ = 0;
}

}  // namespace BW::Ads
