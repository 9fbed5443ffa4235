#pragma once
// ILoadLevelService over the scene's levels configuration. A level text that breaks the level
// rules is never played: the rejection is written to the console naming the level and the rule,
// and the next entry of the configuration that reads is loaded in its place. The player is then on
// a later level: the model carries that index and the stored progress moves on to it, so the next
// start opens the level being played, not one already solved.

#include <memory>

#include "gameplay/GameModel.h"
#include "gameplay/ILoadLevelService.h"
#include "gameplay/IUserProgressService.h"
#include "gameplay/LevelsConfigList.h"

namespace BW::Gameplay {

class LoadLevelService final : public ILoadLevelService {
 public:
  // progress may be null (tools, tests): skipped levels then move no stored progress.
  LoadLevelService(std::shared_ptr<ILevelsConfig> config, GameModelServices services = {},
                   std::shared_ptr<IUserProgressService> progress = nullptr);

  std::shared_ptr<IGameModel> LoadLevel(LevelCategory levelCategory, int index, LevelConfiguration configuration) override;
  int GetTotalLevelsInCategory(LevelCategory category) const override;
  int GetLoopOffset(LevelCategory category) const override;

  const LevelOrderSettings& Settings() const { return config_->Settings(); }

 private:
  std::shared_ptr<ILevelsConfig> config_;
  GameModelServices services_;
  std::shared_ptr<IUserProgressService> progress_;
};

}  // namespace BW::Gameplay
