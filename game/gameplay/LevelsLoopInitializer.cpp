/*
 * Hands the loop service the level count, loop offset and saved loop state of Regular, after which
 * Loop wraps Regular indices; a second run on one loop service throws.
 */
#include "gameplay/LevelsLoopInitializer.h"

namespace BW::Gameplay {

void LevelsLoopInitializer::Initialize() {
  const LevelCategory category = LevelCategory::Regular;
  loop_->Add(category, std::make_shared<CategoryLoopInfo>(loadLevelService_->GetTotalLevelsInCategory(category),
                                                          loadLevelService_->GetLoopOffset(category),
                                                          CategoryLoopInfo::PersistenceState(saveService_, category)));
}

}  // namespace BW::Gameplay
