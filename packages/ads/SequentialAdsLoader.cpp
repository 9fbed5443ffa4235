/*
 * Loads each waterfall group one unit at a time, driven by the outcome of the previous load or
 * show. The loader routes each event to the group with the unit's type and channel, or to the
 * parallel base when there is none. Within a group, startup, failures and shows lead through
 * LoadNextAdUnit, which asks FindAvailableUnit for a candidate and then loads it, schedules it or
 * leaves it as it is. The current index and two back-offs carry the state between events, and load
 * results from a unit other than the current one are ignored.
 */
#include "ads/SequentialAdsLoader.h"

#include "ads/AdsDebug.h"

namespace BW::Ads::Loader {

using Providers::AdUnitStatus;
using Tools::AdsDebug;
using Tools::InvariantNumber;

namespace {
void AppendLine(std::string* report, const std::string& text) { Tools::AppendReport(report, text + "\n"); }
std::string Describe(const Providers::IAdUnit& unit) {
  return unit.AdUnitId() + " (" + std::string(::BW::Ads::EnumName(unit.Channel())) + " " + ToLogString(unit.Type()) +
         ") status=" + Providers::EnumName(unit.Status()) + ". ";
}
}  // namespace

SequentialLoadingGroup::SequentialLoadingGroup(IAdsLoader& loader, std::vector<AdUnits::UnitPtr> adUnits, Ad type,
                                               AdChannel channel)
    : loader_(loader), adUnits_(std::move(adUnits)), type_(type), channel_(channel) {}

bool SequentialLoadingGroup::Contains(const Providers::IAdUnit& unit) const {
  for (const auto& candidate : adUnits_) {
    if (candidate.get() == &unit) return true;
  }
  return false;
}

// Compares object addresses, not ad unit ids. The range test matters because the index equals the
// unit count for a moment after the last unit fails.
bool SequentialLoadingGroup::IsCurrent(const Providers::IAdUnit& unit) const {
  return currentUnitIndex_ >= 0 && static_cast<std::size_t>(currentUnitIndex_) < adUnits_.size() &&
         adUnits_[static_cast<std::size_t>(currentUnitIndex_)].get() == &unit;
}

void SequentialLoadingGroup::Startup(double delay, std::string* report) {
  Tools::AppendReport(report, "Attempting to startup " + std::string(::BW::Ads::EnumName(channel_)) + " " + ToLogString(type_) + ":\n");
  LoadNextAdUnit(true, delay, report);
}

void SequentialLoadingGroup::TryReload(double delay) {
  std::string report = "Attempting to reload " + std::string(::BW::Ads::EnumName(channel_)) + " " + ToLogString(type_);
  LoadNextAdUnit(false, delay, &report);
  AdsDebug::Log(report);
}

// Scans at most one full round from the current index, wrapping with the modulo: with three units
// and index 1 the order is 1, 2, 0, and with index 3, past the end, it is 0, 1, 2. An empty group
// never enters the loop, so the modulo never sees zero.
std::pair<std::int32_t, bool> SequentialLoadingGroup::FindAvailableUnit(bool startup, std::string* report) {
  AppendLine(report, "Selecting next ad unit to load:");
  const auto count = static_cast<std::int32_t>(adUnits_.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t index = (currentUnitIndex_ + i) % count;
    auto& unit = *adUnits_[static_cast<std::size_t>(index)];
    Tools::AppendReport(report, "\tUnit #" + std::to_string(index) + " " + Describe(unit));
    if (unit.Status() == AdUnitStatus::Empty) {
      auto [ok, reason] = startup ? loader_.CanStartup(unit) : loader_.CanRetry(unit);
      if (!ok) {
        Tools::AppendReport(report, "Skipped. " + reason + "\n");
        continue;
      }
      AppendLine(report, "Selected!");
      return {index, true};
    }
    // A unit that is already scheduled, loading, filled or showing ends the scan without asking
    // the loader, which keeps later units from loading beside it.
    Tools::AppendReport(report, std::string("Selected cause its status is ") + Providers::EnumName(unit.Status()) + ".");
    return {index, true};
  }
  AppendLine(report, "Failed to find available units. Reset to the first one.");
  return {0, false};
}

void SequentialLoadingGroup::LoadNextAdUnit(bool startup, double delay, std::string* report) {
  auto [index, found] = FindAvailableUnit(startup, report);
  if (!found) {
    // Nothing is scheduled on this path; the group stays idle until a later call starts a new
    // scan.
    waterfallBackoff_.RecordFailedAttempt();
    currentUnitIndex_ = 0;
    AppendLine(report, "No ad unit was able to load. Terminating the loop.");
    return;
  }
  // A smaller index means the scan wrapped. With three units, a failure of unit 2 sets the index
  // to 3; if the scan then returns 0, 0 < 3 triggers the back-off. A single unit wraps the same
  // way, from 1 to 0.
  if (index < currentUnitIndex_) {
    AppendLine(report, "Returned back to the top of waterfall. Enforcing exponential backoff.");
    waterfallBackoff_.RecordFailedAttempt();
    // The longer wait wins, so the back-off never shortens a delay the caller asked for.
    delay = std::max(delay, waterfallBackoff_.CalculateDelay());
  }
  currentUnitIndex_ = index;
  auto& unit = *adUnits_[static_cast<std::size_t>(index)];
  if (unit.Status() != AdUnitStatus::Empty) {
    Tools::AppendReport(report, std::string("Ad unit is already ") + Providers::EnumName(unit.Status()) + ".\n");
    return;
  }
  if (delay > 0) {
    Tools::AppendReport(report, "Schedule loading " + unit.AdUnitId() + " in " + InvariantNumber(delay) + "s.\n");
    unit.ScheduleLoad(delay);
  } else {
    Tools::AppendReport(report, "Load " + unit.AdUnitId() + " immediately.\n");
    unit.Load();
  }
}

// A lost connection keeps the index where it is, while other reasons clear that back-off and
// advance. The unit must be back at Empty by now: with another status, a retry of it would end in
// LoadNextAdUnit without a load.
void SequentialLoadingGroup::OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure& failure) {
  if (!IsCurrent(unit)) return;
  AdsDebug::Log("Ad unit " + unit.AdUnitId() + " failed to load. Failure info: " +
                std::string(::BW::Ads::EnumName(failure.Reason)) + " (" + std::to_string(failure.ErrorCode) + ")");
  if (failure.Reason == AdFailureReason::NoConnection) {
    noConnectionBackoff_.RecordFailedAttempt();
    TryReload(noConnectionBackoff_.CalculateDelay());
    return;
  }
  noConnectionBackoff_.RecordSuccessfulAttempt();
  ++currentUnitIndex_;
  // Past the last unit the scan wraps to the top, and LoadNextAdUnit backs off.
  if (currentUnitIndex_ >= static_cast<std::int32_t>(adUnits_.size())) {
    currentUnitIndex_ = static_cast<std::int32_t>(adUnits_.size());
  }
  TryReload(0);
}

// Clears both back-offs but keeps the index, so the loaded unit stays current.
void SequentialLoadingGroup::OnAdLoaded(Providers::IAdUnit& unit) {
  if (!IsCurrent(unit)) return;
  waterfallBackoff_.RecordSuccessfulAttempt();
  noConnectionBackoff_.RecordSuccessfulAttempt();
}

// Runs for a show of any unit in the group, current or not. Starting at 0 rules out a smaller
// index, so this reload never counts as a wrap and adds no waterfall delay.
void SequentialLoadingGroup::OnAdShown() {
  currentUnitIndex_ = 0;
  TryReload(0);
}

void SequentialLoadingGroup::FlushScheduledLoading(std::string* report) {
  if (adUnits_.empty() || !IsCurrent(*adUnits_[static_cast<std::size_t>(currentUnitIndex_)])) return;
  auto& unit = *adUnits_[static_cast<std::size_t>(currentUnitIndex_)];
  if (unit.Status() != AdUnitStatus::LoadingScheduled) return;
  Tools::AppendReport(report, "Load " + unit.AdUnitId() + " immediately.\n");
  unit.Load();
}

SequentialAdsLoader::SequentialAdsLoader(IAdsController& controller) : ParallelAdsLoader(controller) {
  for (auto [type, channel] : {std::pair{Ad::Interstitial, AdChannel::Main}, std::pair{Ad::Rewarded, AdChannel::Main}}) {
    loadingGroups_.push_back(
        std::make_unique<SequentialLoadingGroup>(*this, controller.Units().Get(type, channel), type, channel));
  }
}

// Null means the pair has no waterfall, and callers then use the parallel base. The pointer stays
// valid as long as the loader, since groups are added only in the constructor and never removed.
SequentialLoadingGroup* SequentialAdsLoader::Find(Ad type, AdChannel channel) {
  for (auto& group : loadingGroups_) {
    if (group->Type() == type && group->Channel() == channel) return group.get();
  }
  return nullptr;
}

void SequentialAdsLoader::StartupGroup(Ad type, AdChannel channel, double delay, std::string* report) {
  if (auto* group = Find(type, channel)) {
    group->Startup(delay, report);
  } else {
    ParallelAdsLoader::StartupGroup(type, channel, delay, report);
  }
}

void SequentialAdsLoader::FlushScheduledLoading(Ad type, AdChannel channel, std::string* report) {
  if (auto* group = Find(type, channel)) {
    group->FlushScheduledLoading(report);
  } else {
    ParallelAdsLoader::FlushScheduledLoading(type, channel, report);
  }
}

void SequentialAdsLoader::OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure& failure) {
  if (auto* group = Find(unit.Type(), unit.Channel())) {
    group->OnAdLoadFailed(unit, failure);
  } else {
    ParallelAdsLoader::OnAdLoadFailed(unit, failure);
  }
}

void SequentialAdsLoader::OnAdLoaded(Providers::IAdUnit& unit) {
  if (auto* group = Find(unit.Type(), unit.Channel())) {
    group->OnAdLoaded(unit);
  } else {
    ParallelAdsLoader::OnAdLoaded(unit);
  }
}

void SequentialAdsLoader::OnAdShown(Providers::IAdUnit& unit, const AdCallbackResult& result) {
  if (auto* group = Find(unit.Type(), unit.Channel())) {
    group->OnAdShown();
  } else {
    ParallelAdsLoader::OnAdShown(unit, result);
  }
}

// A failed show is handled like a successful one: the waterfall restarts from the top, and the
// failure's reason plays no part.
void SequentialAdsLoader::OnAdShowFailed(Providers::IAdUnit& unit, const AdFailure& failure) {
  if (auto* group = Find(unit.Type(), unit.Channel())) {
    group->OnAdShown();
  } else {
    ParallelAdsLoader::OnAdShowFailed(unit, failure);
  }
}

}  // namespace BW::Ads::Loader
