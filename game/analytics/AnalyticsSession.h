#pragma once
// Counts sessions: one per app start, and one more whenever the app comes back from at least five
// minutes in the background (measured on the frame loop's real time). The count is stored at once.
// Pauses before Initialize (that is, before the analytics service started) are not counted.
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/Signal.h"

namespace engine {
class AppLifecycle;
class FrameLoop;
}  // namespace engine

namespace BW::Core {
class ISaveService;
}

namespace BW::Analytics {

class AnalyticsSession {
 public:
  static constexpr double NEW_SESSION_PAUSE_DURATION_SEC = 300;
  static constexpr const char* SaveKey = "bw.user_session";

  // The stored count + 1, stored at once. loop and lifecycle may be null (no new sessions).
  AnalyticsSession(std::shared_ptr<Core::ISaveService> saveService, engine::FrameLoop* loop,
                   engine::AppLifecycle* lifecycle);

  void Initialize() { isInitialized_ = true; }
  std::int32_t Session() const { return session_; }

  void OnApplicationPause(bool paused);
  void OnApplicationFocus(bool focus);

  // Raised when a new session starts during the run, after the count grew.
  engine::Signal<> OnSessionChanged;

 private:
  double RealTime() const;

  std::shared_ptr<Core::ISaveService> saveService_;
  engine::FrameLoop* loop_;
  engine::ScopedConnection pause_;
  engine::ScopedConnection focus_;
  bool wasPaused_ = false;
  bool isInitialized_ = false;
  double pausedTime_ = 0;
  std::int32_t session_ = 0;
};

}  // namespace BW::Analytics
