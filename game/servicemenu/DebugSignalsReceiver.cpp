/*
 * Carries out the debug signals on the game's own services. Starting a level rewrites the stored
 * progress and the passed-levels wallet before the level starter runs; completing one asks the
 * model of the current game screen to solve itself.
 */
#include "servicemenu/DebugSignalsReceiver.h"

#include <stdexcept>
#include <string>

#include "economy/IWalletService.h"
#include "economy/WalletKey.h"
#include "gameplay/IUserProgressService.h"
#include "screen/gamescreen/GameScreen.h"
#include "screen/gamescreen/ILevelStarter.h"
#include "ui/IUiController.h"

namespace BW::ServiceMenu {

namespace {

Gameplay::LevelCategory ToLevelCategory(DebugLevelCategory category) {
  switch (category) {
    case DebugLevelCategory::Default:
      return Gameplay::LevelCategory::Regular;
  }
  // Reached when an integer outside the enum was cast to the category, which its fixed underlying
  // type allows.
  throw std::out_of_range("debugLevelCategory: " + std::to_string(static_cast<int>(category)) +
                          " is not a debug level category");
}

}  // namespace

DebugSignalsReceiver::DebugSignalsReceiver(std::shared_ptr<Gameplay::IUserProgressService> progress,
                                           std::shared_ptr<Screen::ILevelStarter> levelStarter,
                                           std::shared_ptr<Economy::IWalletService> wallets,
                                           std::shared_ptr<Ui::IUiController> ui)
    : progress_(std::move(progress)), levelStarter_(std::move(levelStarter)), wallets_(std::move(wallets)), ui_(std::move(ui)) {}

void DebugSignalsReceiver::DebugLevelStart(const DebugLevelStartSignal& signal) {
  // Converted first because it can throw, and nothing may have been written by then.
  const Gameplay::LevelCategory category = ToLevelCategory(signal.LevelCategory);
  // The 0-based index equals the number of levels before it: level 6 arrives as 5, so progress and
  // passed levels both become 5. The starter receives only the category, so both are set before it
  // is called.
  progress_->DebugSetCurrentProgressData(signal.SelectedLevel);
  wallets_->GetByKey(Economy::WalletKey::PassedLevels)->Set(signal.SelectedLevel);
  levelStarter_->StartLatestLevel(category);
}

void DebugSignalsReceiver::DebugLevelComplete(const DebugLevelCompleteSignal&) {
  // The cast gives null both for no screen and for another kind of screen.
  auto* screen = dynamic_cast<Screen::GameScreen*>(ui_->CurrentScreen());
  if (!screen || !screen->GameModel()) return;
  screen->GameModel()->Solve();
}

}  // namespace BW::ServiceMenu
