#pragma once
// Turns the "Gameplay" page's signals into level changes in the game scene: start a chosen level as
// if every level before it had been completed, or solve the level on screen so it finishes the normal
// way. Bound in the game scene's container; the bus resolves it at each signal.

#include <memory>

#include "servicemenu/DebugSignals.h"

namespace BW::Gameplay {
class IUserProgressService;
}
namespace BW::Screen {
class ILevelStarter;
}
namespace BW::Economy {
class IWalletService;
}
namespace BW::Ui {
class IUiController;
}

namespace BW::ServiceMenu {

class IDebugSignalsReceiver {
 public:
  virtual ~IDebugSignalsReceiver() = default;
  // A category other than Default throws std::out_of_range naming "debugLevelCategory", with
  // nothing changed.
  virtual void DebugLevelStart(const DebugLevelStartSignal& signal) = 0;
  // Without a game screen on top, nothing.
  virtual void DebugLevelComplete(const DebugLevelCompleteSignal& signal) = 0;
};

class DebugSignalsReceiver final : public IDebugSignalsReceiver {
 public:
  DebugSignalsReceiver(std::shared_ptr<Gameplay::IUserProgressService> progress,
                       std::shared_ptr<Screen::ILevelStarter> levelStarter,
                       std::shared_ptr<Economy::IWalletService> wallets, std::shared_ptr<Ui::IUiController> ui);

  void DebugLevelStart(const DebugLevelStartSignal& signal) override;
  void DebugLevelComplete(const DebugLevelCompleteSignal& signal) override;

 private:
  std::shared_ptr<Gameplay::IUserProgressService> progress_;
  std::shared_ptr<Screen::ILevelStarter> levelStarter_;
  std::shared_ptr<Economy::IWalletService> wallets_;
  std::shared_ptr<Ui::IUiController> ui_;
};

}  // namespace BW::ServiceMenu
