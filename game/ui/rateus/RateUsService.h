#pragma once
// Decides when the rate-us prompt is due and opens it: at the start of each configured level (as
// the level label counts: completed regular levels + 1), once per level across launches, and never
// again after the player tapped a star.

#include <memory>

#include "core/ISaveService.h"
#include "gameplay/IUserProgressService.h"
#include "screen/style/GameSettings.h"
#include "ui/IUiController.h"
#include "ui/rateus/IRateUsService.h"

namespace BW::Ui::RateUs {

class RateUsService final : public IRateUsService {
 public:
  RateUsService(std::shared_ptr<Gameplay::IUserProgressService> progress, std::shared_ptr<Core::ISaveService> save,
                std::shared_ptr<IUiController> uiController, const Screen::GameSettings& settings);

  bool NeedShow() const;
  // onResult runs at once when the prompt is not due, else when the prompt (or its follow-up) is done.
  void TryShowRateUs(std::function<void()> onResult) override;

 private:
  int PromptLevel() const;

  std::shared_ptr<Gameplay::IUserProgressService> progress_;
  std::shared_ptr<Core::ISaveService> save_;
  std::shared_ptr<IUiController> uiController_;
  Screen::RateUsConfig config_;
};

}  // namespace BW::Ui::RateUs
