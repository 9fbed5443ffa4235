/*
 * Turns elapsed seconds into shown values and callbacks for one tween. Advance uses up the delay,
 * starts the tween and passes the new position to GotoPosition, which counts whole loops, renders,
 * and calls Finish at the end. Complete takes the same path by jumping to the total duration,
 * except for endless loops. Callbacks may kill the tween midway, so `killed` is read again between
 * steps.
 */
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine::detail {

namespace {
// Frame steps add up in binary fractions: 30 steps of 1/60 fall a hair short of 0.5. Positions
// within this of a boundary count as on it.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

template <>
int Interpolate<int>(const int& a, const int& b, float t) {
  // Going through double keeps b - a from overflowing int. Halves round away from zero: 0 to 5 at
  // t = 0.5 gives 2.5, shown as 3.
  return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * t));
}

template <>
glm::quat Interpolate<glm::quat>(const glm::quat& a, const glm::quat& b, float t) {
  return glm::slerp(a, b, t);
}

double TweenCore::TotalDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return duration * loops;
}

float TweenCore::Progress(double local) const {
  // A zero duration counts as already at the end, which also avoids dividing by zero.
  const float t = duration > 0 ? static_cast<float>(local / duration) : 1.0f;
  if (customEase) return t <= 0 ? customEase(0) : t >= 1 ? customEase(1) : customEase(t);
  return Evaluate(ease, t, overshoot);
}

bool TweenCore::LinkAlive() const {
  if (!linked) return true;
  const Node* node = link.Get();
  if (!node || node->IsDestroyRequested()) return false;
  return linkBehaviour != LinkBehaviour::KillOnDisable || node->ActiveInHierarchy();
}

void TweenCore::EnsureStarted() {
  if (started) return;
  started = true;
  Startup();
  if (onStart) onStart();
}

void TweenCore::Advance(double dt) {
  if (killed || !playing || complete) return;
  if (!LinkAlive()) {
    Kill(false);
    return;
  }
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed + kTimeEpsilon < delay) return;
    // Time beyond the delay goes to the tween: with a delay of 0.25 and steps of 0.1, the third
    // step passes on 0.05. The max covers a sum that falls short by less than the epsilon.
    dt = std::max(0.0, delayElapsed - delay);
    delayElapsed = delay;
  }
  EnsureStarted();
  if (killed) return;
  GotoPosition(position + dt);
}

void TweenCore::GotoPosition(double full) {
  const bool endless = loops < 0;
  const double total = TotalDuration();
  if (!endless && full + kTimeEpsilon >= total) full = total;
  if (full < 0) full = 0;
  position = full;

  int reached = 0;
  if (duration <= 0) {
    reached = endless ? 0 : loops;
  } else {
    reached = static_cast<int>(std::floor(full / duration + kTimeEpsilon));
    if (!endless && reached > loops) reached = loops;
  }
  if (reached < completedLoops) completedLoops = reached;  // moved back (a sequence running backward)
  if (!endless && reached < loops) complete = false;

  while (completedLoops < reached) {
    const bool backward = loopType == LoopType::Yoyo && completedLoops % 2 == 1;
    // Every loop passed is shown at its end, even when one long step crosses several; odd Yoyo
    // loops end at 0.
    Render(backward ? 0 : duration);
    ++completedLoops;
    // The last loop does not wrap, so an Incremental range is not shifted past its end; Finish
    // runs its OnStepComplete.
    if (!endless && completedLoops >= loops) break;
    OnLoopWrap();
    if (onStepComplete) onStepComplete();
    if (killed) return;
  }
  if (!endless && completedLoops >= loops) {
    if (!complete) Finish();
    return;
  }
  double local = full - completedLoops * duration;
  // The epsilon can count a loop just before its boundary, leaving a tiny negative remainder.
  if (local < 0) local = 0;
  if (loopType == LoopType::Yoyo && completedLoops % 2 == 1) local = duration - local;
  Render(local);
  if (onUpdate) onUpdate();
}

void TweenCore::Finish() {
  complete = true;
  if (onUpdate) onUpdate();
  if (killed) return;
  if (onStepComplete) onStepComplete();
  if (killed) return;
  if (onComplete) onComplete();
  // Emptying `done` first means the Kill below cannot resolve it twice.
  if (auto waiting = std::exchange(done, nullptr)) waiting->TrySetResult();
  if (autoKill && !inSequence) Kill(false);
}

void TweenCore::Complete() {
  if (killed || complete) return;
  delayElapsed = delay;
  EnsureStarted();
  if (killed) return;
  if (loops < 0) {
    // An endless tween has no end: show the end of this loop and report completion once.
    Render(duration);
    Finish();
    return;
  }
  GotoPosition(TotalDuration());
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst) Complete();
  if (killed) return;
  killed = true;
  playing = false;
  OnKilled();
  if (onKill) onKill();
  if (auto waiting = std::exchange(done, nullptr)) waiting->TrySetResult();
}

void TweenCore::Restart(bool includeDelay) {
  if (killed) return;
  position = 0;
  completedLoops = 0;
  complete = false;
  delayElapsed = includeDelay ? 0 : delay;
  // Rewinding renders, which needs the start value that Startup reads.
  if (started) Rewind();
  playing = true;
}

}  // namespace engine::detail
