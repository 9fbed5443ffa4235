/*
 * Takes the player through terms and consent in a fixed order, then passes the outcome to the ads
 * controller. ShowPopups is the entry: it awaits the terms, awaits the consent notice, and only
 * then reads the platform's answer. The save service remembers the terms, while the consent
 * platform remembers the consent, so a later start can go through without any popup.
 */
#include "boot/PrivacyController.h"

#include <fmt/format.h>

#include "boot/ConsentNotice.h"
#include "boot/TermOfUsePopup.h"
#include "core/SaveKeys.h"
#include "engine/scene/Scene.h"
#include "utilities/logging/DevLog.h"

namespace BW::Boot {

using Utilities::AppLogCategory;
using Utilities::DevLog;

PrivacyController::PrivacyController(std::shared_ptr<Core::ISaveService> saveService,
                                     std::shared_ptr<Ads::IAdsController> adsController,
                                     std::shared_ptr<BootPopupLayer> popups,
                                     std::shared_ptr<sdk::consent::IConsentPlatform> consent,
                                     std::shared_ptr<sdk::tracking::ITrackingAuthorization> tracking)
    : saveService_(std::move(saveService)),
      adsController_(std::move(adsController)),
      popups_(std::move(popups)),
      consent_(std::move(consent)),
      att_(std::move(tracking)) {}

engine::Task<PrivacyProcessResult> PrivacyController::ShowPopups() {
  PrivacyProcessResult result;
  if (!saveService_->LoadBool(Core::SaveKeys::TERMS_ACCEPTED_KEY, false)) {
    auto terms = ShowTermsAndWaitForClose();
    co_await terms;
  }
  const std::shared_ptr<UMPConsentNotice> notice = UMPConsentNotice::Create(consent_);
  auto check = notice->CheckConsentStatus();
  co_await check;
  // These flags tell what happened in this session only. The ads policy below uses CanRequestAds
  // instead, which also covers an answer kept from an earlier launch. The tracking fields of the
  // result stay false here.
  result.IsUmpConsentShowedThisSession = notice->IsUmpConsentShowedThisSession;
  result.IsUmpConsentGivenThisSession = notice->IsUmpConsentGivenThisSession;
  SetAdsPolicyByGdprConsentStatus(consent_->CanRequestAds());
  co_return result;
}

engine::Task<> PrivacyController::ShowTermsAndWaitForClose() {
  engine::Node* node = popups_->Instantiate(kTermsOfUsePopupPath);
  TermOfUsePopup* popup = node ? node->GetComponent<TermOfUsePopup>() : nullptr;
  if (!popup) {
    DevLog::Error(AppLogCategory::Privacy, std::string("The terms popup cannot be shown: no TermOfUsePopup at ") +
                                               kTermsOfUsePopupPath);
    // A node made without the popup component would otherwise stay on the layer with nothing to
    // close it.
    if (node) node->GetScene().Destroy(*node);
    co_return;
  }
  // The wait spans many frames and the node may be destroyed meanwhile, so the node is held by Ref
  // and looked up again on every use.
  const engine::Ref<engine::Node> popupNode = node->GetRef();
  auto agreed = engine::WaitUntil([popupNode] {
    engine::Node* live = popupNode.Get();
    return !live || live->IsDestroyRequested() || live->GetComponent<TermOfUsePopup>()->Allowed();
  });
  co_await agreed;
  engine::Node* live = popupNode.Get();
  // The wait also ends when the popup goes away unanswered. That is not agreement, so nothing is
  // saved and the terms come up again at the next start.
  if (!live || live->IsDestroyRequested()) co_return;
  DevLog::Info(AppLogCategory::Privacy, "Terms accepted");
  saveService_->Save(Core::SaveKeys::TERMS_ACCEPTED_KEY, true);
  live->GetComponent<TermOfUsePopup>()->CloseImmediately();
}

bool PrivacyController::HasConsent() const { return consent_->CanRequestAds(); }

void PrivacyController::SetAdsPolicyByGdprConsentStatus(bool gdprConsent) {
  DevLog::Info(AppLogCategory::Privacy, fmt::format("GDPR Consent: {0}", gdprConsent));
  adsController_->SetHasUserConsent(gdprConsent);
  adsController_->SetDoNotSell(false);
  adsController_->SetIsAgeRestrictedUser(false);
}

}  // namespace BW::Boot
