/*
 * Runs the store's two-step review flow on Android, and a logged one-second wait in the editor,
 * each as a coroutine the caller can await.
 */
#include "ui/rateus/RateUsProviders.h"

#include "engine/core/Log.h"
#include "utilities/logging/DevLog.h"

namespace BW::Ui::RateUs {

engine::Task<> AndroidProvider::ShowNative() {
  if (!reviewManager_) co_return;
  const sdk::review::RequestResult request = co_await reviewManager_->RequestReviewFlow();
  // The info is checked besides the code because the launch below dereferences it. A failed
  // request ends the flow before any launch.
  if (request.error != sdk::review::ReviewErrorCode::NoError || !request.info) {
    engine::LogError(sdk::review::ErrorCodeName(request.error));
    co_return;
  }
  const sdk::review::ReviewErrorCode launched = co_await reviewManager_->LaunchReviewFlow(*request.info);
  if (launched != sdk::review::ReviewErrorCode::NoError) engine::LogError(sdk::review::ErrorCodeName(launched));
}

engine::Task<> EditorRateUsProvider::ShowNative() {
  Utilities::DevLog::Info("Request to show native rate popup");
  co_await engine::Delay(1.0);
  Utilities::DevLog::Info("Native rate popup for editor dont exist");
}

}  // namespace BW::Ui::RateUs
