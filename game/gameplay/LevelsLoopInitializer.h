#pragma once
// Registers the loop of the Regular levels once the scene's level loading exists.

#include <memory>

#include "core/ISaveService.h"
#include "gameplay/ILoadLevelService.h"
#include "gameplay/LoopLevelsService.h"

namespace BW::Gameplay {

class LevelsLoopInitializer {
 public:
  LevelsLoopInitializer(std::shared_ptr<ILoadLevelService> loadLevelService, std::shared_ptr<LoopLevelsService> loop,
                        std::shared_ptr<Core::ISaveService> saveService)
      : loadLevelService_(std::move(loadLevelService)), loop_(std::move(loop)), saveService_(std::move(saveService)) {}

  // Adds the Regular loop, sized and offset by the configuration. Call once per scene start.
  void Initialize();

 private:
  std::shared_ptr<ILoadLevelService> loadLevelService_;
  std::shared_ptr<LoopLevelsService> loop_;
  std::shared_ptr<Core::ISaveService> saveService_;
};

}  // namespace BW::Gameplay
