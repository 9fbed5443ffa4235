#pragma once
// One level on the game screen, as the screen hands it to the level change and the level flow:
// the screen, the level's model and its objects on the field.

#include <memory>

#include "gameplay/IGameModel.h"

namespace BW::Screen {

class IGameScreen;
class LevelObjects;

struct GameScreenContext {
  IGameScreen* Screen = nullptr;
  std::shared_ptr<Gameplay::IGameModel> GameModel;
  LevelObjects* Field = nullptr;  // none in tests that play without a field
};

}  // namespace BW::Screen
