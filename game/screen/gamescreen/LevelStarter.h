#pragma once
// Opens a level model and hands it to the game screen. There is only ever one game screen: when
// screens stand above it (settings, say), they are closed back down to it; only without one is
// a new "GameScreen" spawned, and the level starts from its spawn.

#include <memory>

#include "engine/scene/Ref.h"
#include "gameplay/ILevelDataAdapter.h"
#include "screen/gamescreen/ILevelStarter.h"
#include "ui/IUiController.h"

namespace BW::Screen {

class GameScreen;

class LevelStarter final : public ILevelStarter {
 public:
  LevelStarter(std::shared_ptr<Gameplay::ILevelDataAdapter> levelDataAdapter, std::shared_ptr<Ui::IUiController> ui);

  void StartLatestLevel(Gameplay::LevelCategory category) override;
  void Debug_TestLevel(Gameplay::Level level) override;

 private:
  void Start(std::shared_ptr<Gameplay::IGameModel> model);
  // The live game screen, with everything above it closed; none when there is none.
  GameScreen* ReturnToGameScreen();

  std::shared_ptr<Gameplay::ILevelDataAdapter> adapter_;
  std::shared_ptr<Ui::IUiController> ui_;
  engine::Ref<GameScreen> screen_;
};

}  // namespace BW::Screen
