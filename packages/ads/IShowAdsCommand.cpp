/*
 * Starts a show command and keeps it alive until its task ends, and gives commands shared helpers
 * for log names, guarded unit calls and the time. The guarded calls turn an exception thrown while
 * starting a load or show into a failed result, so a command can handle both alike.
 */
#include "ads/IShowAdsCommand.h"

#include "ads/AdsDebug.h"
#include "ads/IAdUnit.h"
#include "ads/ScheduleLoadUtility.h"
#include "engine/core/FrameLoop.h"

namespace BW::Ads {

void StartShowAdsCommand(std::shared_ptr<IShowAdsCommand> command) {
  auto run = command->Execute();
  // The continuation owns the command until the run has ended; an already finished run drops it at once.
  run.State()->OnCompleted([command = std::move(command)] {});
  run.Forget();
}

namespace Commands {

std::string PlacementOrNull(const std::string& placement) { return placement.empty() ? "null" : placement; }

// A missing unit and an empty id give the same text; none must not be null, as it becomes a
// std::string.
std::string UnitIdOr(const Providers::IAdUnit* unit, const char* none) {
  if (!unit || unit->AdUnitId().empty()) return none;
  return unit->AdUnitId();
}

namespace {
// Covers only what is thrown before the operation hands over its task, because that task is
// returned without being awaited.
template <class Operation>
engine::Task<AdCallbackResult> Guarded(Operation operation, AdFailureReason failure) {
  try {
    return operation();
  } catch (const std::exception& error) {
    Tools::AdsDebug::LogException(error);
    return engine::FromResult(AdCallbackResult::Failed(failure));
  }
}
}  // namespace

engine::Task<AdCallbackResult> ShowUnit(std::shared_ptr<Providers::IFullscreenAdUnit> unit, std::string placement) {
  // Capturing by reference is enough, since Guarded calls the lambda before it returns.
  return Guarded([&] { return Providers::ShowAsync(unit, placement); }, AdFailureReason::FailedToDisplay);
}

engine::Task<AdCallbackResult> LoadUnit(std::shared_ptr<Providers::IRewardedAdUnit> unit) {
  return Guarded([&] { return Providers::LoadAsync(unit); }, AdFailureReason::FailedToLoad);
}

double UnscaledNow() {
  const auto* loop = engine::FrameLoop::Current();
  return loop ? loop->Now(engine::Clock::Unscaled) : 0;
}

}  // namespace Commands

}  // namespace BW::Ads
