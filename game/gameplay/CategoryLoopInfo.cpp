/*
 * Builds the three save keys of a category once, at construction, from the category's text, so
 * that each later access only hands a ready key to the save service.
 */
#include "gameplay/CategoryLoopInfo.h"

#include "core/SaveKeys.h"

namespace BW::Gameplay {

CategoryLoopInfo::PersistenceState::PersistenceState(std::shared_ptr<Core::ISaveService> saveService,
                                                     LevelCategory category)
    : save_(std::move(saveService)),
      uniqKey_(Core::SaveKeys::CategoryLoopInfo::UniqCompletedLevels(ToString(category))),
      cycleStartKey_(Core::SaveKeys::CategoryLoopInfo::PassedLevelsWhenLoopStarted(ToString(category))),
      effectKey_(Core::SaveKeys::CategoryLoopInfo::LoopEffect(ToString(category))) {}

}  // namespace BW::Gameplay
