#pragma once
// The player's notices around rewarded ads: the wait popup while one loads (and its invisible
// tap-to-reveal copy just before the ad covers the screen) and the error popup when it failed, both
// "AdsLoadingPopup" opened through the UI controller. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Ref.h"

namespace BW::Core {
class ISystemInfo;
}
namespace BW::Ui {
class AdsLoadingPopup;
class DoubleInterMatePopup;
class IUiController;
}  // namespace BW::Ui

namespace BW::Ads {

class GameAdPopupsController {
 public:
  enum class ErrorReason : std::int32_t { NoConnection = 0, NotAvailable = 1, Dismissed = 2 };

  GameAdPopupsController(std::shared_ptr<Ui::IUiController> ui, std::shared_ptr<Core::ISystemInfo> systemInfo);

  // Replaces any wait popup by a new one: no close buttons (the back key is ignored), the spinner
  // and the coming-soon text; with tapToReveal it stays transparent until the first touch on it.
  void ShowRewardWaitPopup(bool tapToReveal);
  // Closes the wait popup if it is still shown.
  void CloseRewardWaitPopup();
  // Closes the wait popup and opens an error notice that only closes. NotAvailable reads as
  // NoConnection while the device is offline.
  void ShowErrorPopup(ErrorReason reason);
  // The curtain of a double interstitial: true opens it, false destroys it.
  void ShowMate(bool show);

  // The wait popup while it is still shown, else null.
  Ui::AdsLoadingPopup* WaitPopup() const;

 private:
  std::shared_ptr<Ui::IUiController> ui_;
  std::shared_ptr<Core::ISystemInfo> systemInfo_;
  engine::Ref<Ui::AdsLoadingPopup> waitPopup_;
  engine::Ref<Ui::DoubleInterMatePopup> mate_;
};

}  // namespace BW::Ads
