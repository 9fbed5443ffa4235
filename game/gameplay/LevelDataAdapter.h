#pragma once
// ILevelDataAdapter: progress index -> levels loop -> level loading -> key placement. Keeps no
// state but the last opened model; the models it gives are owned by the game screen.

#include <memory>

#include "economy/IKeyAvailabilityService.h"
#include "engine/random/IRandom.h"
#include "gameplay/GameModel.h"
#include "gameplay/ILevelDataAdapter.h"
#include "gameplay/ILoadLevelService.h"
#include "gameplay/IUserProgressService.h"
#include "gameplay/LoopLevelsService.h"

namespace BW::Gameplay {

class LevelDataAdapter final : public ILevelDataAdapter {
 public:
  // `services` builds Debug_Open models and supplies the key's random draw.
  LevelDataAdapter(std::shared_ptr<ILoadLevelService> loadLevelService, std::shared_ptr<IUserProgressService> progress,
                   std::shared_ptr<LoopLevelsService> loop,
                   std::shared_ptr<Economy::IKeyAvailabilityService> keyAvailability, GameModelServices services = {});

  std::shared_ptr<IGameModel> LastLoadedGameModel() const override { return last_; }
  std::shared_ptr<IGameModel> Open(LevelCategory category) override;
  std::shared_ptr<IGameModel> Debug_Open(Gameplay::Level level) override;

 private:
  // When the level may carry a key, puts it on a random Empty cell; no Empty cell, no key.
  void PlaceKey(IGameModel& model);

  std::shared_ptr<ILoadLevelService> loadLevelService_;
  std::shared_ptr<IUserProgressService> progress_;
  std::shared_ptr<LoopLevelsService> loop_;
  std::shared_ptr<Economy::IKeyAvailabilityService> keyAvailability_;
  GameModelServices services_;
  std::shared_ptr<IGameModel> last_;
};

}  // namespace BW::Gameplay
