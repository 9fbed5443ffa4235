/*
 * Starts, reloads and flushes full-screen ad units, each with its own back-off state keyed by unit
 * id. Start-up walks the enabled groups and hands each unit a delay, and after that the load and
 * show events drive the unit through TryReload, which asks the controller for permission before it
 * schedules anything. Events for a unit without a state are ignored. The states are created once,
 * in the constructor, so the controller must already hold its units by then.
 */
#include "ads/ParallelAdsLoader.h"

#include "ads/AdsDebug.h"

namespace BW::Ads::Loader {

using Providers::AdUnitStatus;
using Providers::EnumName;
using Tools::AdsDebug;
using Tools::InvariantNumber;

ParallelAdsLoader::ParallelAdsLoader(IAdsController& controller) : controller_(controller) {
  for (const auto& unit : controller_.Units().AllFullscreenAdUnits()) {
    PerUnitState state;
    // A unit without settings keeps the default of false, so a later delay override leaves it
    // alone.
    if (auto settings = controller_.Config().adUnits.FindById(unit->AdUnitId())) {
      state.CanOverrideRetryDelay = settings->CanOverrideRetryDelay;
    }
    states_.emplace(unit->AdUnitId(), state);
  }
}

ParallelAdsLoader::PerUnitState* ParallelAdsLoader::Find(const Providers::IAdUnit& unit) {
  auto it = states_.find(unit.AdUnitId());
  return it == states_.end() ? nullptr : &it->second;
}

void ParallelAdsLoader::StartupAll(bool useStartupDelays, std::string* report) {
  for (const auto& [type, channel] : AdUnits::ValidGroups) {
    if (!controller_.Config().IsAdChannelEnabled(channel)) continue;
    const double delay = useStartupDelays ? controller_.Config().GetStartupLoadingDelay(type, channel) : 0.0;
    StartupGroup(type, channel, delay, report);
  }
}

void ParallelAdsLoader::StartupGroup(Ad type, AdChannel channel, double delay, std::string* report) {
  for (const auto& unit : controller_.Units().Get(type, channel)) {
    // The delay grows only after a unit that was started, so a refused unit leaves no gap: with a
    // 5 s interval and the second of three units refused, the third starts at 5 s, not 10 s.
    if (StartupAdUnit(*unit, delay, report)) delay += controller_.Config().AdUnitsPreloadInterval();
  }
}

bool ParallelAdsLoader::StartupAdUnit(Providers::IAdUnit& unit, double delay, std::string* report) {
  Tools::AppendReport(report, "\tUnit " + unit.AdUnitId() + " (" + std::string(::BW::Ads::EnumName(unit.Channel())) + " " +
                     ToLogString(unit.Type()) + ") status=" + EnumName(unit.Status()) + ". ");
  auto [ok, reason] = CanStartup(unit);
  if (ok && delay > 0) {
    unit.ScheduleLoad(delay);
    Tools::AppendReport(report, "Scheduled in " + InvariantNumber(delay) + "s.\n");
  } else if (ok) {
    unit.Load();
    Tools::AppendReport(report, "Load immediately.\n");
  } else {
    Tools::AppendReport(report, "Didn't schedule. " + reason + "\n");
  }
  return ok;
}

std::pair<bool, std::string> ParallelAdsLoader::CanStartup(const Providers::IAdUnit& unit) {
  // Start-up refuses postbid units, but CanRetry does not, so once such a unit has been started
  // elsewhere its reloads run through this loader like the others.
  if (unit.Channel() == AdChannel::Postbid) {
    return {false, "Postbid units loading will start when reference eCPM is ready."};
  }
  return controller_.CanLoadAdUnit(unit);
}

std::pair<bool, std::string> ParallelAdsLoader::CanRetry(const Providers::IAdUnit& unit) {
  return controller_.CanLoadAdUnit(unit);
}

void ParallelAdsLoader::OverrideRetryDelay(float minDelay, float maxDelay) {
  for (auto& [id, state] : states_) {
    if (state.CanOverrideRetryDelay) state.RetryBackoff.Configure(minDelay, maxDelay);
  }
}

void ParallelAdsLoader::OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure&) {
  auto* state = Find(unit);
  if (!state) return;
  // The failure is recorded before the delay is read, because none and one failure both give the
  // minimum. Reading first would make the first two waits equal.
  state->RetryBackoff.RecordFailedAttempt();
  TryReload(unit, state->RetryBackoff.CalculateDelay());
}

void ParallelAdsLoader::OnAdLoaded(Providers::IAdUnit& unit) {
  if (auto* state = Find(unit)) state->RetryBackoff.RecordSuccessfulAttempt();
}

void ParallelAdsLoader::OnAdShown(Providers::IAdUnit& unit, const AdCallbackResult&) {
  if (Find(unit)) TryReload(unit, 0);
}

void ParallelAdsLoader::OnAdShowFailed(Providers::IAdUnit& unit, const AdFailure&) {
  auto* state = Find(unit);
  if (!state) return;
  // The reload is immediate, yet the failure still counts: a load failure right after it is the
  // second in a row and waits 4 s instead of 2 s with the default bounds.
  state->RetryBackoff.RecordFailedAttempt();
  TryReload(unit, 0);
}

void ParallelAdsLoader::TryReload(Providers::IAdUnit& unit, double delay) {
  auto [ok, reason] = CanRetry(unit);
  if (!ok) {
    AdsDebug::Log("Didn't reload ad unit " + unit.AdUnitId() + ": " + reason);
    return;
  }
  AdsDebug::Log("Reload " + unit.AdUnitId() + " in " + InvariantNumber(delay) + "s");
  unit.ScheduleLoad(delay);
}

void ParallelAdsLoader::FlushScheduledLoading(Ad type, AdChannel channel, std::string* report) {
  for (const auto& unit : controller_.Units().Get(type, channel)) {
    // Only units waiting on a schedule are loaded, so one that is loading or already filled is not
    // asked again.
    if (unit->Status() != AdUnitStatus::LoadingScheduled) continue;
    unit->Load();
    Tools::AppendReport(report, "Load " + unit->AdUnitId() + " immediately");
  }
}

}  // namespace BW::Ads::Loader
