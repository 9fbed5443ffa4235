#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Live loops, newest last. Loops may die in any order (a test fixture's loop and a local one), so
// Current() falls back to the newest survivor, never to a destroyed loop.
std::mutex g_loopsMutex;
std::vector<FrameLoop*> g_loops;
std::atomic<FrameLoop*> g_current{nullptr};
}

double FrameTime::Now(Clock clock) const {
  switch (clock) {
    case Clock::Scaled: return time;
    case Clock::Unscaled: return unscaledTime;
    case Clock::Realtime: return realtimeSinceStartup;
  }
  return time;
}

double FrameTime::Delta(Clock clock) const {
  switch (clock) {
    case Clock::Scaled: return deltaTime;
    case Clock::Unscaled: return unscaledDeltaTime;
    case Clock::Realtime: return realDeltaTime;
  }
  return deltaTime;
}

FrameLoop::FrameLoop() : mainThread_(std::this_thread::get_id()) {
  std::lock_guard lock(g_loopsMutex);
  g_loops.push_back(this);
  g_current.store(this);
}

FrameLoop::~FrameLoop() {
  std::lock_guard lock(g_loopsMutex);
  std::erase(g_loops, this);
  g_current.store(g_loops.empty() ? nullptr : g_loops.back());
}

FrameLoop* FrameLoop::Current() { return g_current.load(); }

void FrameLoop::SetTimeScale(float scale) {
  if (!(scale >= 0)) throw std::invalid_argument("time scale must be a non-negative number");
  time_.timeScale = scale;
}

void FrameLoop::Post(std::function<void()> work) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(work));
}

Connection FrameLoop::AddTicker(FramePhase phase, Ticker ticker) {
  return phases_[static_cast<int>(phase)].Connect(std::move(ticker));
}

std::size_t FrameLoop::DrainMainQueue() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(queueMutex_);
    work.swap(queue_);
  }
  // Work posted while draining waits for the next frame, so a re-posting loop cannot stall a frame.
  // One failing item must not drop the rest: they include task resumptions from other threads, and
  // a dropped one would end its flow silently.
  for (auto& item : work) {
    try {
      item();
    } catch (const std::exception& error) {
      LogException(std::string("Main-queue work failed: ") + error.what());
    } catch (...) {
      LogException("Main-queue work failed with an unknown exception");
    }
  }
  return work.size();
}

void FrameLoop::Step(double dt) { Step(dt, dt); }

void FrameLoop::Step(double dt, double realDt) {
  if (!IsMainThread()) throw std::logic_error("FrameLoop::Step called off the main thread");
  if (inFrame_) throw std::logic_error("FrameLoop::Step called from inside a frame");
  // A backwards or unreadable clock reading counts as no time; NaN would stop every wait for good.
  if (!(dt >= 0) || std::isinf(dt)) dt = 0;
  if (!(realDt >= 0) || std::isinf(realDt)) realDt = 0;
  inFrame_ = true;
  struct FrameEnd {
    FrameLoop& loop;
    ~FrameEnd() {
      ++loop.time_.frameCount;
      loop.inFrame_ = false;
    }
  } frameEnd{*this};
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.realDeltaTime = realDt;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  time_.realtimeSinceStartup += realDt;

  DrainMainQueue();
  for (auto& phase : phases_) phase.Raise(time_);
}

void FrameLoop::RunFor(double seconds, double dt) {
  // A step that adds no time would never reach the end.
  if (!(dt > 0) || std::isinf(dt)) throw std::invalid_argument("RunFor needs a finite step above zero");
  const double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Step(dt);
}

}  // namespace engine
