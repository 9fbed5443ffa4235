#pragma once
// The privacy step of every start: the terms popup on the first launch (waiting for the player to
// agree), the consent platform's update and form, then the ad-privacy flags for the ads controller.
// Consent problems are logged and the step completes; only the terms wait for the player.

#include <memory>

#include "ads/IAdsController.h"
#include "boot/AttController.h"
#include "boot/BootPopupLayer.h"
#include "boot/PrivacyTypes.h"
#include "core/ISaveService.h"
#include "engine/async/Task.h"
#include "sdk/consent/ConsentPlatform.h"
#include "sdk/tracking/TrackingAuthorization.h"

namespace BW::Boot {

class PrivacyController {
 public:
  static constexpr const char* kTermsOfUsePopupPath = "Privacy/TermsOfUsePopup";

  PrivacyController(std::shared_ptr<Core::ISaveService> saveService, std::shared_ptr<Ads::IAdsController> adsController,
                    std::shared_ptr<BootPopupLayer> popups, std::shared_ptr<sdk::consent::IConsentPlatform> consent,
                    std::shared_ptr<sdk::tracking::ITrackingAuthorization> tracking);

  engine::Task<PrivacyProcessResult> ShowPopups();
  // Completes when the player has agreed. A popup that cannot be made is logged and the step
  // completes without the terms marked accepted, so they are asked for again at the next start.
  engine::Task<> ShowTermsAndWaitForClose();
  // The user-consent flag as given; do-not-sell and age-restricted are always false.
  void SetAdsPolicyByGdprConsentStatus(bool gdprConsent);
  // The player's consent as the consent platform keeps it (given now or at an earlier launch).
  bool HasConsent() const;

  AttController& Att() { return att_; }

 private:
  std::shared_ptr<Core::ISaveService> saveService_;
  std::shared_ptr<Ads::IAdsController> adsController_;
  std::shared_ptr<BootPopupLayer> popups_;
  std::shared_ptr<sdk::consent::IConsentPlatform> consent_;
  AttController att_;
};

}  // namespace BW::Boot
