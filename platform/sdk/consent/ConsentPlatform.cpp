/*
 * Works out the consent status from the options, the result of the last update and one integer
 * kept in the preferences. RequestConsentInfoUpdate has to succeed first, as the status is Unknown
 * until then and no form is shown. Results go back to the caller through Deliver.
 */
#include "sdk/consent/ConsentPlatform.h"

#include <thread>
#include <utility>

namespace sdk::consent {

std::string_view ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

LocalConsentPlatform::LocalConsentPlatform(std::shared_ptr<engine::IPreferences> store,
                                           std::shared_ptr<IConsentForm> form, Options options)
    : store_(std::move(store)), form_(std::move(form)), options_(std::move(options)) {}

// A stored number that is neither Accepted nor Declined counts as no choice, so consent is asked
// for again.
LocalConsentPlatform::Choice LocalConsentPlatform::KeptChoice() const {
  const auto kept = store_->GetInt(kChoiceKey, None);
  return kept == Accepted || kept == Declined ? static_cast<Choice>(kept) : None;
}

// In both modes the completion has run before this returns, which is why the thread may capture
// the locals by reference.
void LocalConsentPlatform::Deliver(Completion done, std::optional<FormError> error) const {
  if (!done) return;
  if (options_.callbackOnWorkerThread) {
    // Joined at once: the test of the caller's thread switch needs the call off the main thread,
    // not a thread that outlives the platform.
    std::thread([&done, &error] { done(error); }).join();
  } else {
    done(std::move(error));
  }
}

void LocalConsentPlatform::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion done) {
  underAgeTag_ = tagForUnderAgeOfConsent;
  // A failed update also undoes an earlier success, and the status returns to Unknown.
  updated_ = !options_.updateError;
  Deliver(std::move(done), options_.updateError);
}

ConsentStatus LocalConsentPlatform::GetConsentStatus() const {
  if (!updated_) return ConsentStatus::Unknown;
  if (!options_.consentRequired) return ConsentStatus::NotRequired;
  return KeptChoice() == None ? ConsentStatus::Required : ConsentStatus::Obtained;
}

bool LocalConsentPlatform::CanRequestAds() const {
  switch (GetConsentStatus()) {
    case ConsentStatus::NotRequired: return true;
    // Obtained means that a choice was made, not that it was yes: after Declined this gives false.
    case ConsentStatus::Obtained: return KeptChoice() == Accepted;
    default: return false;
  }
}

void LocalConsentPlatform::LoadAndShowConsentFormIfRequired(Completion dismissed) {
  if (options_.formError) {
    Deliver(std::move(dismissed), options_.formError);
    return;
  }
  // With nothing to ask, or no form to ask with, the caller is told at once and without an error.
  if (GetConsentStatus() != ConsentStatus::Required || !form_) {
    Deliver(std::move(dismissed), std::nullopt);
    return;
  }
  const bool shown = form_->Show([this, dismissed](bool accepted) {
    // Stored before the completion runs, so a caller that checks the status there already sees the
    // new choice.
    store_->SetInt(kChoiceKey, accepted ? Accepted : Declined);
    Deliver(dismissed, std::nullopt);
  });
  if (shown) ++formsShown_;
  else Deliver(std::move(dismissed), FormError{kFormUnavailable, "The consent form could not be shown"});
}

}  // namespace sdk::consent
