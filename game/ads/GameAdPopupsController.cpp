/*
 * Opens and replaces the single popup type used for both waiting and errors, and opens or destroys
 * a separate curtain. Only the wait popup is remembered in waitPopup_; showing a new wait or an
 * error first closes the remembered one, so the two do not stack. An error popup is not tracked
 * and is left for the player to close.
 */
#include "ads/GameAdPopupsController.h"

#include "ads/AdsDebug.h"
#include "core/ISystemInfo.h"
#include "core/localization/LocalizedStrings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/AdsLoadingPopup.h"
#include "ui/IUiController.h"
#include "ui/UiSpawnConstants.h"

namespace BW::Ads {

using Core::LocalizedStrings;
using Tools::AdsDebug;
using Names = Ui::UiSpawn::UiSpawnConstants::PopupNames;

GameAdPopupsController::GameAdPopupsController(std::shared_ptr<Ui::IUiController> ui,
                                               std::shared_ptr<Core::ISystemInfo> systemInfo)
    : ui_(std::move(ui)), systemInfo_(std::move(systemInfo)) {}

Ui::AdsLoadingPopup* GameAdPopupsController::WaitPopup() const {
  Ui::AdsLoadingPopup* popup = waitPopup_.Get();
  // A popup that is already closing counts as none, so it is not closed a second time.
  return popup && popup->IsShowed() ? popup : nullptr;
}

void GameAdPopupsController::CloseRewardWaitPopup() {
  if (Ui::AdsLoadingPopup* popup = WaitPopup()) popup->Close();
  // Cleared even when nothing was closed, so a popup that has ended by itself is forgotten too.
  waitPopup_ = {};
}

void GameAdPopupsController::ShowRewardWaitPopup(bool tapToReveal) {
  CloseRewardWaitPopup();
  Ui::AdsLoadingPopup* popup = ui_->ShowPopup<Ui::AdsLoadingPopup>(Names::ADS_LOADING_POPUP);
  // The old popup is already closed at this point; if no new one opens, waitPopup_ stays empty.
  if (!popup) return;
  waitPopup_ = popup;
  popup->ShowCloseButton(false);
  popup->ShowLoadingAnimation(true);
  popup->ShowText(LocalizedStrings::PopupAdsVideoComingSoon());
  if (tapToReveal) popup->SetTapToReveal();
}

void GameAdPopupsController::ShowErrorPopup(ErrorReason reason) {
  CloseRewardWaitPopup();
  Ui::AdsLoadingPopup* popup = ui_->ShowPopup<Ui::AdsLoadingPopup>(Names::ADS_LOADING_POPUP);
  if (!popup) return;
  popup->ShowCloseButton(true);
  popup->ShowLoadingAnimation(false);
  // Only NotAvailable is reworded: a dismissed video keeps its own text offline. Without a
  // systemInfo_ the reason stays as given.
  if (reason == ErrorReason::NotAvailable && systemInfo_ && !systemInfo_->HasInternetConnection()) {
    reason = ErrorReason::NoConnection;
  }
  switch (reason) {
    case ErrorReason::NoConnection:
      popup->ShowText(LocalizedStrings::PopupCheckInternetConnection());
      return;
    case ErrorReason::NotAvailable:
      popup->ShowText(LocalizedStrings::PopupAdsVideoNotAvailable());
      return;
    case ErrorReason::Dismissed:
      popup->ShowText(LocalizedStrings::PopupAdsWatchFullVideo());
      return;
  }
  // Reached only by a value outside the enum, since each named reason returns above.
  popup->ShowText("Unknown error type :" + std::to_string(static_cast<std::int32_t>(reason)));
}

void GameAdPopupsController::ShowMate(bool show) {
  if (show) {
    mate_ = ui_->ShowPopup<Ui::DoubleInterMatePopup>(Names::DOUBLE_INTER_MATE_POPUP);
    return;
  }
  // Destroys the node directly instead of calling Close, so the curtain does not pass through the
  // popup's closing steps.
  if (Ui::DoubleInterMatePopup* mate = mate_.Get()) mate->GetNode().GetScene().Destroy(mate->GetNode());
  mate_ = {};
}

}  // namespace BW::Ads
