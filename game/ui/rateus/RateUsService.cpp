/*
 * Works out from the completed-level count, the configured levels and the saved keys whether the
 * rating prompt is due, and opens it or hands control straight back through the callback.
 */
#include "ui/rateus/RateUsService.h"

#include <algorithm>

#include "core/SaveKeys.h"
#include "ui/UiSpawnConstants.h"
#include "ui/rateus/RateUsPopup.h"

namespace BW::Ui::RateUs {

RateUsService::RateUsService(std::shared_ptr<Gameplay::IUserProgressService> progress,
                             std::shared_ptr<Core::ISaveService> save, std::shared_ptr<IUiController> uiController,
                             const Screen::GameSettings& settings)
    : progress_(std::move(progress)), save_(std::move(save)), uiController_(std::move(uiController)), config_(settings.RateUs) {}

// With 15 regular levels completed this gives 16, the level about to be played.
int RateUsService::PromptLevel() const { return progress_ ? progress_->GetRegularCompletedLevelsCount() + 1 : 0; }

bool RateUsService::NeedShow() const {
  if (!save_ || save_->HasKey(Core::SaveKeys::WE_WERE_APPRECIATED_KEY)) return false;
  const int level = PromptLevel();
  for (int configured : config_.ShowRateUsLevels)
    if (configured == level && !save_->HasKey(Core::SaveKeys::GetRateUsKey(level))) return true;
  return false;
}

void RateUsService::TryShowRateUs(std::function<void()> onResult) {
  if (!NeedShow() || !uiController_) {
    if (onResult) onResult();
    return;
  }
  const int level = PromptLevel();
  const auto& levels = config_.ShowRateUsLevels;
  // The 1-based place of the level in the configured list: the first entry gives 1. NeedShow has
  // just matched this level in the same list, so the search cannot run off its end.
  const int iteration = static_cast<int>(std::find(levels.begin(), levels.end(), level) - levels.begin()) + 1;
  auto* popup = uiController_->ShowPopup<RateUsPopup>(UiSpawn::UiSpawnConstants::PopupNames::RATE_US_POPUP, {},
                                                      [&](RateUsPopup& p) { p.SetRateUsData({onResult, iteration}); });
  // A prompt that could not be opened must not hold its opener up.
  if (!popup) {
    if (onResult) onResult();
    return;
  }
  // Saved after the popup exists, so a failed opening leaves this level free to ask again.
  save_->Save(Core::SaveKeys::GetRateUsKey(level), 1);
}

}  // namespace BW::Ui::RateUs
