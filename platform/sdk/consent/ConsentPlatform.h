#pragma once
// Stand-in for the consent-management SDK. The form is an in-game popup drawn by the game
// (IConsentForm); the player's answer is kept in the preferences store, so a choice made once holds
// on every later launch until the store is cleared.
//
// Status follows the real SDK: Unknown until an information update succeeds; then NotRequired for a
// player outside the consent region, Required while no choice is kept, Obtained once it is. Ads may
// be requested when consent is not required or was given; a kept refusal answers false.
//
// Callbacks come on the main thread unless the options say otherwise; with callbackOnWorkerThread
// they come from a thread of their own, as they may on a phone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/IPreferences.h"

namespace sdk::consent {

enum class ConsentStatus : std::int32_t { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
std::string_view ToString(ConsentStatus status);

struct FormError {
  std::int32_t code = 0;
  std::string message;
};
using Completion = std::function<void(std::optional<FormError>)>;

// The consent form as the game draws it: shows it and reports the player's answer once. False when
// the form cannot be shown (answered is then never called).
class IConsentForm {
 public:
  virtual ~IConsentForm() = default;
  virtual bool Show(std::function<void(bool accepted)> answered) = 0;
};

class IConsentPlatform {
 public:
  virtual ~IConsentPlatform() = default;
  // The ad SDK option that raises its events on the main thread.
  virtual void SetRaiseAdEventsOnMainThread(bool enabled) = 0;
  virtual void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion done) = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual bool CanRequestAds() const = 0;
  // Shows the form when the status asks for it; `dismissed` runs when it is closed or not needed.
  virtual void LoadAndShowConsentFormIfRequired(Completion dismissed) = 0;
};

class LocalConsentPlatform final : public IConsentPlatform {
 public:
  // The player's answer, kept under this key: 1 accepted, 2 declined; missing: no answer yet.
  static constexpr std::string_view kChoiceKey = "sdk.consent.choice";
  static constexpr std::int32_t kFormUnavailable = 1;

  struct Options {
    // The player is in a region where consent must be asked for.
    bool consentRequired = true;
    // Scripted failures of the information update and of the form.
    std::optional<FormError> updateError;
    std::optional<FormError> formError;
    bool callbackOnWorkerThread = false;
  };

  LocalConsentPlatform(std::shared_ptr<engine::IPreferences> store, std::shared_ptr<IConsentForm> form,
                       Options options);

  void SetRaiseAdEventsOnMainThread(bool enabled) override { raiseOnMainThread_ = enabled; }
  bool RaisesAdEventsOnMainThread() const { return raiseOnMainThread_; }
  void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion done) override;
  ConsentStatus GetConsentStatus() const override;
  bool CanRequestAds() const override;
  void LoadAndShowConsentFormIfRequired(Completion dismissed) override;

  std::optional<bool> LastUnderAgeTag() const { return underAgeTag_; }
  int FormsShown() const { return formsShown_; }

 private:
  enum Choice : std::int32_t { None = 0, Accepted = 1, Declined = 2 };
  Choice KeptChoice() const;
  void Deliver(Completion done, std::optional<FormError> error) const;

  std::shared_ptr<engine::IPreferences> store_;
  std::shared_ptr<IConsentForm> form_;
  Options options_;
  bool updated_ = false;
  bool raiseOnMainThread_ = false;
  std::optional<bool> underAgeTag_;
  int formsShown_ = 0;
};

}  // namespace sdk::consent
