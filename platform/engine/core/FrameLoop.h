#pragma once
// The one main-thread frame loop and its clocks.
//
// Each Step() is one frame, in fixed phases:
//   1. drain the main-thread queue (work posted from any thread with Post),
//   2. update: Components, then Tasks (resumed coroutines), then Tweens,
//   3. LateUpdate, 4. Render, 5. EndOfFrame (deferred destruction and other structural changes).
// Subsystems hook into a phase with AddTicker; tickers of one phase run in the order they were added,
// and one added during a frame first runs in the next frame's phase.
//
// Clocks: scaled game time (delta times the time scale), unscaled time, and real time since start.
// The headless backend steps by a fixed dt, so every wait in the game is exact in tests; the window
// backend passes the measured frame time. All code in a frame sees the same "now".
//
// The newest live loop is Current(): awaitables and completion sources find their scheduler there. Only the thread that built the loop may call Step.
// Destroying the loop destroys, without resuming, the coroutines still waiting on its frames or in
// its queue (see engine/async/Task.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

enum class Clock { Scaled, Unscaled, Realtime };

struct FrameTime {
  double deltaTime = 0;          // scaled by timeScale
  double unscaledDeltaTime = 0;
  double realDeltaTime = 0;
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  std::uint64_t frameCount = 0;  // frames completed before this one

  double Now(Clock clock) const;
  double Delta(Clock clock) const;
};

enum class FramePhase { Components, Tasks, Tweens, LateUpdate, Render, EndOfFrame };
inline constexpr int kFramePhaseCount = 6;

class FrameLoop {
 public:
  using Ticker = std::function<void(const FrameTime&)>;

  FrameLoop();
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The live loop awaitables use; nullptr when none exists.
  static FrameLoop* Current();

  const FrameTime& Time() const { return time_; }
  double Now(Clock clock) const { return time_.Now(clock); }
  void SetTimeScale(float scale);
  float TimeScale() const { return time_.timeScale; }

  // True while Step() is running.
  bool InFrame() const { return inFrame_; }
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  // Queues work for the next drain on the main thread. Safe from any thread. Work that throws is
  // logged (LogException) and the rest of the queue still runs.
  void Post(std::function<void()> work);

  [[nodiscard]] Connection AddTicker(FramePhase phase, Ticker ticker);

  // Runs one frame. realDt defaults to dt (headless: real time is stepped as well). A negative,
  // infinite or NaN delta counts as no time.
  void Step(double dt);
  void Step(double dt, double realDt);

  // Steps frames of dt until at least `seconds` of unscaled time have passed. dt must be finite and
  // above zero (std::invalid_argument otherwise).
  void RunFor(double seconds, double dt = 1.0 / 60.0);

  // Runs queued main-thread work now; returns how many items ran. Also the first phase of Step.
  std::size_t DrainMainQueue();

  // State a subsystem keeps per loop rather than per program (the live tween managers, the
  // enabled canvases): made on first use, freed with the loop. Hold the pointer weakly where
  // something may outlive the loop.
  template <class T>
  std::shared_ptr<T> Extension() {
    std::shared_ptr<void>& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return std::static_pointer_cast<T>(slot);
  }

 private:
  // First member: freed last, after everything that may still reach it.
  std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
  FrameTime time_;
  std::thread::id mainThread_;
  bool inFrame_ = false;
  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
  Signal<const FrameTime&> phases_[kFramePhaseCount];
};

}  // namespace engine
