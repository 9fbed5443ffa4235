#include "ads/IShowAdsCommand.h"

#include "ads/IAdUnit.h"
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

std::string UnitIdOr(const Providers::IAdUnit* unit, const char* none) {
  if (!unit || unit->AdUnitId().empty()) return none;
  return unit->AdUnitId();
}

double UnscaledNow() {
  const auto* loop = engine::FrameLoop::Current();
  return loop ? loop->Now(engine::Clock::Unscaled) : 0;
}

}  // namespace Commands

}  // namespace BW::Ads
