/*
 * Turns the app's pause and focus signals into a stored session number. A pause notes the time,
 * and the next focus measures the absence and either keeps the session or starts another.
 */
#include "analytics/AnalyticsSession.h"

#include <fmt/format.h>

#include "core/ISaveService.h"
#include "engine/app/AppLifecycle.h"
#include "engine/core/FrameLoop.h"
#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

AnalyticsSession::AnalyticsSession(std::shared_ptr<Core::ISaveService> saveService, engine::FrameLoop* loop,
                                   engine::AppLifecycle* lifecycle)
    : saveService_(std::move(saveService)), loop_(loop) {
  session_ = saveService_->LoadInt(SaveKey, 0) + 1;
  saveService_->Save(SaveKey, session_);
  if (lifecycle) {
    pause_ = lifecycle->PauseChanged.Connect([this](bool paused) { OnApplicationPause(paused); });
    focus_ = lifecycle->FocusChanged.Connect([this](bool focus) { OnApplicationFocus(focus); });
  }
}

// Without a loop the time is always 0, so every absence measures 0 and no new session starts.
double AnalyticsSession::RealTime() const { return loop_ ? loop_->Time().realtimeSinceStartup : 0; }

void AnalyticsSession::OnApplicationPause(bool paused) {
  if (!paused || !isInitialized_) return;
  wasPaused_ = true;
  pausedTime_ = RealTime();
  Utilities::DevLog::Info(Utilities::LogCategory::Analytics, "[App] PAUSED");
}

void AnalyticsSession::OnApplicationFocus(bool focus) {
  // Focus can return without a pause before it; wasPaused_ keeps that from being measured against
  // an old pausedTime_.
  if (!focus || !isInitialized_ || !wasPaused_) return;
  const double now = RealTime();
  Utilities::DevLog::Info(Utilities::LogCategory::Analytics,
                          fmt::format("[App] FOCUSED, time={0}, paused={1}, delta={2}", now, pausedTime_, now - pausedTime_));
  wasPaused_ = false;
  if (now - pausedTime_ >= NEW_SESSION_PAUSE_DURATION_SEC) {
    // The count grows before the signal so that listeners read the new number. An absence of 299
    // seconds stays below the limit, 300 reaches it.
    ++session_;
    OnSessionChanged();
    saveService_->Save(SaveKey, session_);
  }
}

}  // namespace BW::Analytics
