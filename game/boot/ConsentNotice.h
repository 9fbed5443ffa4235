#pragma once
// The consent platform's notice for one start: the constructor starts the consent information
// update; CheckConsentStatus waits for it and shows the consent form when the platform requires
// it. A failed update or form is logged and ends the step without consent; nothing here stops the
// boot. The platform's callbacks may come off the main thread: state is touched only after the
// switch back to it.

#include <memory>
#include <optional>

#include "boot/PrivacyTypes.h"
#include "engine/async/Task.h"
#include "sdk/consent/ConsentPlatform.h"
#include "utilities/logging/LogCategory.h"

namespace BW::Boot {

struct ConsentNoticeUtils {
  static inline const Utilities::LogCategory Category{"UMP Consent"};
};

class IConsentNotice {
 public:
  virtual ~IConsentNotice() = default;
  virtual ConsentStatus Status() const = 0;
  virtual engine::Task<> CheckConsentStatus() = 0;
};

class UMPConsentNotice final : public IConsentNotice, public std::enable_shared_from_this<UMPConsentNotice> {
 public:
  // Made and started at once (the update runs from here).
  static std::shared_ptr<UMPConsentNotice> Create(std::shared_ptr<sdk::consent::IConsentPlatform> platform);

  // Accepted when ads may be requested, else opted out.
  ConsentStatus Status() const override;
  engine::Task<> CheckConsentStatus() override;
  engine::Task<bool> InitializationTask() const { return initialization_.Task(); }
  // Whether consent was given in the form; false at once when no form is needed.
  engine::Task<bool> ShowIfRequired();

  bool IsUmpConsentShowedThisSession = false;
  bool IsUmpConsentGivenThisSession = false;

  explicit UMPConsentNotice(std::shared_ptr<sdk::consent::IConsentPlatform> platform);

 private:
  void StartUpdate();
  static engine::Task<> OnConsentInfoUpdated(std::shared_ptr<UMPConsentNotice> self,
                                             std::optional<sdk::consent::FormError> error);
  static void LogFormError(const sdk::consent::FormError& error);

  std::shared_ptr<sdk::consent::IConsentPlatform> platform_;
  engine::TaskCompletionSource<bool> initialization_;
};

}  // namespace BW::Boot
