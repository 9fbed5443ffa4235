/*
 * Both entry points open a model through the adapter and meet in Start, which hands it to the live
 * game screen or replaces the current screen with a new one. screen_ is refreshed whenever the
 * game screen is found on top or spawned.
 */
#include "screen/gamescreen/LevelStarter.h"

#include "engine/core/Log.h"
#include "screen/gamescreen/GameScreen.h"

namespace BW::Screen {

LevelStarter::LevelStarter(std::shared_ptr<Gameplay::ILevelDataAdapter> levelDataAdapter,
                           std::shared_ptr<Ui::IUiController> ui)
    : adapter_(std::move(levelDataAdapter)), ui_(std::move(ui)) {}

void LevelStarter::StartLatestLevel(Gameplay::LevelCategory category) { Start(adapter_->Open(category)); }

void LevelStarter::Debug_TestLevel(Gameplay::Level level) { Start(adapter_->Debug_Open(std::move(level))); }

GameScreen* LevelStarter::ReturnToGameScreen() {
  if (auto* current = dynamic_cast<GameScreen*>(ui_->CurrentScreen())) return screen_ = current->GetRef<GameScreen>(), current;
  GameScreen* screen = screen_.Get();
  // A game screen already closing counts as none, so Start spawns a fresh one.
  if (!screen || screen->IsClosing()) return nullptr;
  // A closing screen leaves the stack at once, so this walks down to the game screen.
  for (int guard = 0; guard < 64; ++guard) {
    Ui::UiSpawn::BaseUiSpawned* top = ui_->CurrentScreen();
    if (!top) return nullptr;
    if (top == screen) return screen;
    top->Close();
  }
  engine::LogError("Level starter: the screens above the game screen would not close");
  return nullptr;
}

void LevelStarter::Start(std::shared_ptr<Gameplay::IGameModel> model) {
  if (!model) {
    engine::LogError("Level starter: no level could be opened");
    return;
  }
  if (GameScreen* screen = ReturnToGameScreen()) {
    screen->StartGame(std::move(model));
    return;
  }
  // The callback holds its own share of the model, keeping it alive until the spawn, and uses
  // this, so the starter must still exist then.
  ui_->ReplaceCurrentScreen<GameScreen>(GameScreen::kName, {}, [this, model](GameScreen& screen) {
    screen_ = screen.GetRef<GameScreen>();
    screen.StartGame(model);
  });
}

}  // namespace BW::Screen
