#include "gameplay/CategoryLoopInfo.h"

#include <fmt/format.h>

namespace BW::Gameplay {

CategoryLoopInfo::PersistenceState::PersistenceState(std::shared_ptr<Core::ISaveService> saveService,
                                                     LevelCategory category)
    : save_(std::move(saveService)),
      uniqKey_(fmt::format("{}_UNIQ_COMPLETED_LEVELS", ToString(category))),
      cycleStartKey_(fmt::format("{}_PASSED_LEVELS_WHEN_LOOP_STARTED", ToString(category))),
      effectKey_(fmt::format("{}_LOOP_EFFECT", ToString(category))) {}

}  // namespace BW::Gameplay
