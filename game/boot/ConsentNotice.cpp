/*
 * Runs the consent flow in two stages: an information update that Create launches, then a form
 * shown if the platform asks for one. The update's outcome lands in initialization_, which
 * CheckConsentStatus awaits before it calls ShowIfRequired; a false there ends the step with no
 * form. Status asks the platform on each call and depends on neither stage's stored result.
 */
#include "boot/ConsentNotice.h"

#include <atomic>

#include <fmt/format.h>

#include "utilities/logging/DevLog.h"

namespace BW::Boot {

using Utilities::DevLog;

UMPConsentNotice::UMPConsentNotice(std::shared_ptr<sdk::consent::IConsentPlatform> platform)
    : platform_(std::move(platform)) {}

std::shared_ptr<UMPConsentNotice> UMPConsentNotice::Create(std::shared_ptr<sdk::consent::IConsentPlatform> platform) {
  // Building and starting are separate steps because StartUpdate calls shared_from_this, which
  // throws std::bad_weak_ptr until a shared_ptr owns the object.
  auto notice = std::make_shared<UMPConsentNotice>(std::move(platform));
  notice->StartUpdate();
  return notice;
}

void UMPConsentNotice::StartUpdate() {
  DevLog::Info(ConsentNoticeUtils::Category, "Initializing UMP AppConsent");
  try {
    platform_->SetRaiseAdEventsOnMainThread(true);
    platform_->RequestConsentInfoUpdate(false, [self = shared_from_this()](std::optional<sdk::consent::FormError> error) {
      OnConsentInfoUpdated(self, std::move(error)).Forget();
    });
  } catch (const std::exception& error) {
    DevLog::LogException(ConsentNoticeUtils::Category, error);
    DevLog::Error(ConsentNoticeUtils::Category, "Failed to initialize UMP AppConsent");
    // Completes the task when the request itself throws; otherwise CheckConsentStatus would wait
    // forever.
    initialization_.TrySetResult(false);
  }
}

// Static, with self taken by value, so the coroutine's frame keeps the notice alive across the
// thread switch. A member coroutine would hold only a bare this.
engine::Task<> UMPConsentNotice::OnConsentInfoUpdated(std::shared_ptr<UMPConsentNotice> self,
                                                      std::optional<sdk::consent::FormError> error) {
  co_await engine::SwitchToMainThread();
  if (error) {
    LogFormError(*error);
    DevLog::Warn(ConsentNoticeUtils::Category, "Failed to initialize UMP AppConsent");
    self->initialization_.TrySetResult(false);
  } else {
    DevLog::Info(ConsentNoticeUtils::Category, "UMP AppConsent initialized");
    self->initialization_.TrySetResult(true);
  }
}

void UMPConsentNotice::LogFormError(const sdk::consent::FormError& error) {
  DevLog::Warn(ConsentNoticeUtils::Category, fmt::format("Code: {0}, Message: {1}", error.code, error.message));
}

ConsentStatus UMPConsentNotice::Status() const {
  return platform_->CanRequestAds() ? ConsentStatus::Accepted : ConsentStatus::OptedOut;
}

engine::Task<> UMPConsentNotice::CheckConsentStatus() {
  auto initialized = InitializationTask();
  if (!co_await initialized) co_return;
  auto shown = ShowIfRequired();
  co_await shown;
  co_await engine::SwitchToMainThread();
}

engine::Task<bool> UMPConsentNotice::ShowIfRequired() {
  using sdk::consent::ConsentStatus;
  const ConsentStatus status = platform_->GetConsentStatus();
  // Obtained gives false as well: the result tells whether a form shown by this call gave consent,
  // not whether consent exists.
  if (status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained) co_return false;
  DevLog::Info("Status before loading: " + std::string(sdk::consent::ToString(status)));
  DevLog::Info("Load and show consent form if required");
  // The dismissal may come from another thread; the wait below reads these once per frame.
  struct Outcome {
    std::atomic<bool> finished{false};
    std::atomic<bool> given{false};
  };
  auto outcome = std::make_shared<Outcome>();
  try {
    platform_->LoadAndShowConsentFormIfRequired(
        [self = shared_from_this(), outcome](std::optional<sdk::consent::FormError> error) {
          self->IsUmpConsentShowedThisSession = true;
          if (error) {
            LogFormError(*error);
          } else {
            DevLog::Info(ConsentNoticeUtils::Category, "Consent given");
            self->IsUmpConsentGivenThisSession = true;
            outcome->given = true;
          }
          // Stored last: atomics are sequentially consistent by default, so a wait that sees
          // finished also sees the value of given written before it.
          outcome->finished = true;
        });
  } catch (const std::exception& error) {
    DevLog::LogException(ConsentNoticeUtils::Category, error);
    // A throw counts as finished with given still false, so the wait below ends instead of polling
    // forever.
    outcome->finished = true;
  }
  auto finished = engine::WaitUntil([outcome] { return outcome->finished.load(); });
  co_await finished;
  co_return outcome->given.load();
}

}  // namespace BW::Boot
