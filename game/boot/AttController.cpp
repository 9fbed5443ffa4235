/*
 * Asks for tracking permission only through a guarded entry that returns at once when the status
 * is already above 0, then polls the status until an answer exists and records the outcome in this
 * session's flags.
 */
#include "boot/AttController.h"

#include <fmt/format.h>

#include "utilities/logging/DevLog.h"

namespace BW::Boot {

using Utilities::AppLogCategory;
using Utilities::DevLog;

bool AttController::IsAttAlreadySeen() const {
  return tracking_->GetAuthorizationStatus() > ATT_TRACKING_MANAGER_AUTHORIZATION_STATUS_NOT_DETERMINED;
}

engine::Task<> AttController::ProcessAttRequest() {
  const std::int32_t status = tracking_->GetAuthorizationStatus();
  DevLog::Info(AppLogCategory::Privacy, fmt::format("Att status: {0}", status));
  if (status > ATT_TRACKING_MANAGER_AUTHORIZATION_STATUS_NOT_DETERMINED) co_return;
  auto request = RequestTrackingAuthorization();
  co_await request;
}

engine::Task<> AttController::RequestTrackingAuthorization() {
  DevLog::Info(AppLogCategory::Privacy, "Att Request");
  IsAttShowedThisSession = true;
  // The callback ignores its argument because the answer is read by polling: the wait below lasts
  // as long as the status stays 0.
  tracking_->RequestTrackingAuthorization([](std::int32_t) {});
  auto answered = engine::WaitWhile([this] {
    return tracking_->GetAuthorizationStatus() == ATT_TRACKING_MANAGER_AUTHORIZATION_STATUS_NOT_DETERMINED;
  });
  co_await answered;
  const std::int32_t status = tracking_->GetAuthorizationStatus();
  DevLog::Info(AppLogCategory::Privacy, fmt::format("Att status: {0}", status));
  // The wait ended on a non-zero status, so everything but 3 counts as declined, for example 1 or
  // 2.
  if (status == ATT_TRACKING_MANAGER_AUTHORIZATION_STATUS_AUTHORIZED) IsAttAcceptedThisSession = true;
  else IsAttDeclinedThisSession = true;
}

}  // namespace BW::Boot
