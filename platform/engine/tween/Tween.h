#pragma once
// Tweens: values driven over time by the TweenManager in FramePhase::Tweens.
//
// Timing rules the game relies on:
//   - Nothing runs inside the call that creates a tween. A tween made before the frame's Tweens
//     phase first advances in that phase; one made during it (from another tween's callback, say)
//     first advances in the next frame. So a view may start a tween and then set up what the
//     tween's callbacks expect.
//   - The start value is read when the tween starts (after its delay), not when it is made.
//   - Callbacks at the end run in the order OnUpdate, OnStepComplete, OnComplete, OnKill; a tween
//     may be killed, and new tweens made, from inside any of them.
//   - Linked to a node, a tween is killed without completing once the node is destroyed (or asked
//     to be), or, with LinkBehaviour::KillOnDisable, once it is inactive.
//   - A tween advances by its clock's delta: scaled game time unless SetUpdate(Clock::Unscaled).
//
// Handles (Tween, Sequence) are cheap shared references; a killed tween's handle stays valid and
// reports IsActive() false. Settings are meant to be made before the tween starts.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };
enum class LinkBehaviour { KillOnDestroy, KillOnDisable };

namespace detail {

// The state and timing of one tween or sequence. Subclasses say how a position is shown.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // --- settings
  double delay = 0;
  double duration = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  EaseFunction customEase;
  bool relative = false;
  bool autoKill = true;
  Clock clock = Clock::Scaled;
  bool linked = false;
  Ref<Node> link;
  LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
  const void* target = nullptr;  // what KillTweensOf matches
  bool isSequence = false;

  std::function<void()> onStart, onPlay, onUpdate, onStepComplete, onComplete, onKill;

  // --- state
  TweenManager* manager = nullptr;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool killed = false;
  bool inSequence = false;
  double delayElapsed = 0;
  double position = 0;  // time into the loops, delay excluded
  int completedLoops = 0;
  std::shared_ptr<TaskCompletionSource<>> done;

  // One frame's advance by dt seconds of this tween's clock.
  void Advance(double dt);
  // Moves to `full` seconds into the loops (delay excluded), running callbacks it passes.
  void GotoPosition(double full);
  // Starts (reads the start value, runs OnStart) when it has not yet.
  void EnsureStarted();
  void Kill(bool complete);
  void Complete();
  void Restart(bool includeDelay);
  bool LinkAlive() const;
  double TotalDuration() const;  // infinity for endless loops
  // Eased progress at `local` seconds into one loop.
  float Progress(double local) const;

  // Shows the tween at `local` seconds into one loop.
  virtual void Render(double local) = 0;
  virtual void Startup() {}
  // Between two loops: Incremental tweens shift their range; sequences rewind their children.
  virtual void OnLoopWrap() {}
  // Back to the start on Restart.
  virtual void Rewind() { Render(0); }
  virtual void OnKilled() {}

 private:
  void Finish();
};

// Interpolation per value type: float, int (rounded), glm vectors, quaternions (spherical).
template <class T>
T Interpolate(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}
template <>
int Interpolate<int>(const int& a, const int& b, float t);
template <>
glm::quat Interpolate<glm::quat>(const glm::quat& a, const glm::quat& b, float t);

template <class T>
T Combine(const T& a, const T& b) {
  return a + b;
}
template <>
inline glm::quat Combine<glm::quat>(const glm::quat& a, const glm::quat& b) {
  return b * a;
}
template <class T>
T Difference(const T& from, const T& to) {
  return to - from;
}
template <>
inline glm::quat Difference<glm::quat>(const glm::quat& from, const glm::quat& to) {
  return to * glm::inverse(from);
}

// A tween of one value read through a getter and written through a setter.
template <class T>
class ValueTweenCore final : public TweenCore {
 public:
  ValueTweenCore(std::function<T()> getter, std::function<void(const T&)> setter, T endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), endInput_(endValue) {}

  void SetFrom(T from) {
    hasFrom_ = true;
    from_ = from;
  }

  void Startup() override {
    start_ = hasFrom_ ? from_ : (getter_ ? getter_() : T{});
    end_ = relative ? Combine(start_, endInput_) : endInput_;
  }
  void Render(double local) override {
    if (setter_) setter_(Interpolate(start_, end_, Progress(local)));
  }
  void OnLoopWrap() override {
    if (loopType != LoopType::Incremental) return;
    const T step = Difference(start_, end_);
    start_ = end_;
    end_ = Combine(end_, step);
  }

 private:
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  T endInput_;
  T start_{};
  T end_{};
  T from_{};
  bool hasFrom_ = false;
};

// A tween with no value: delayed calls and intervals.
class EmptyTweenCore final : public TweenCore {
 public:
  void Render(double) override {}
};

}  // namespace detail

// The chainable settings shared by Tween and Sequence handles.
template <class Self>
class TweenSettings {
 public:
  Self& SetEase(Ease ease, float overshoot = kDefaultOvershoot) {
    Core().ease = ease;
    Core().overshoot = overshoot;
    Core().customEase = nullptr;
    return Me();
  }
  // A custom curve as the ease (normalised time to progress).
  Self& SetEase(EaseFunction ease) {
    Core().customEase = std::move(ease);
    return Me();
  }
  Self& SetDelay(double seconds) {
    Core().delay = seconds < 0 ? 0 : seconds;
    return Me();
  }
  // count -1 loops forever (not inside a sequence).
  Self& SetLoops(int count, LoopType type = LoopType::Restart) {
    Core().loops = count == 0 ? 1 : count;
    Core().loopType = type;
    return Me();
  }
  // The end value is added to the start value read when the tween starts.
  Self& SetRelative(bool relative = true) {
    Core().relative = relative;
    return Me();
  }
  // Clock::Unscaled ignores the time scale (pause menus, fades over a paused game).
  Self& SetUpdate(Clock clock) {
    Core().clock = clock;
    return Me();
  }
  Self& SetUpdate(bool ignoreTimeScale) { return SetUpdate(ignoreTimeScale ? Clock::Unscaled : Clock::Scaled); }
  // A tween that is not auto-killed stays after completion and can be restarted.
  Self& SetAutoKill(bool autoKill) {
    Core().autoKill = autoKill;
    return Me();
  }
  Self& SetLink(Node& node, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) {
    Core().linked = true;
    Core().link = node.GetRef();
    Core().linkBehaviour = behaviour;
    return Me();
  }
  Self& SetTarget(const void* target) {
    Core().target = target;
    return Me();
  }
  Self& OnStart(std::function<void()> f) { return Set(&detail::TweenCore::onStart, std::move(f)); }
  Self& OnPlay(std::function<void()> f) { return Set(&detail::TweenCore::onPlay, std::move(f)); }
  Self& OnUpdate(std::function<void()> f) { return Set(&detail::TweenCore::onUpdate, std::move(f)); }
  Self& OnStepComplete(std::function<void()> f) { return Set(&detail::TweenCore::onStepComplete, std::move(f)); }
  Self& OnComplete(std::function<void()> f) { return Set(&detail::TweenCore::onComplete, std::move(f)); }
  Self& OnKill(std::function<void()> f) { return Set(&detail::TweenCore::onKill, std::move(f)); }

  // --- control
  // Stops it; with complete it first jumps to the end and runs OnComplete.
  void Kill(bool complete = false) {
    if (core_) core_->Kill(complete);
  }
  // Jumps to the end, running OnComplete (and killing it unless auto-kill is off).
  void Complete() {
    if (core_) core_->Complete();
  }
  void Pause() {
    if (core_) core_->playing = false;
  }
  void Play() {
    if (core_ && !core_->killed && !core_->playing) {
      core_->playing = true;
      if (core_->onPlay) core_->onPlay();
    }
  }
  // Back to the start (values too) and playing; a killed tween stays killed.
  void Restart(bool includeDelay = true) {
    if (core_) core_->Restart(includeDelay);
  }
  // Jumps to `seconds` into the loops (delay excluded), running the callbacks it passes.
  void Goto(double seconds, bool andPlay = false) {
    if (!core_ || core_->killed) return;
    core_->delayElapsed = core_->delay;
    core_->EnsureStarted();
    core_->GotoPosition(seconds);
    if (andPlay) Play();
  }

  // --- queries
  bool IsValid() const { return core_ != nullptr; }
  // Not killed.
  bool IsActive() const { return core_ && !core_->killed; }
  bool IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
  bool IsComplete() const { return core_ && core_->complete; }
  double Duration(bool includeLoops = true) const {
    if (!core_) return 0;
    return includeLoops ? core_->TotalDuration() : core_->duration;
  }
  double Elapsed() const { return core_ ? core_->position : 0; }
  double Delay() const { return core_ ? core_->delay : 0; }
  int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

  // Completes when the tween completes or is killed (an empty handle: at once).
  Task<> AwaitCompletion() const;

  const std::shared_ptr<detail::TweenCore>& CorePtr() const { return core_; }

 protected:
  TweenSettings() = default;
  explicit TweenSettings(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  detail::TweenCore& Core() const { return *core_; }
  std::shared_ptr<detail::TweenCore> core_;

 private:
  Self& Me() { return static_cast<Self&>(*this); }
  Self& Set(std::function<void()> detail::TweenCore::*member, std::function<void()> f) {
    Core().*member = std::move(f);
    return Me();
  }
};

// A handle to a tween (or to a sequence seen as a tween).
class Tween : public TweenSettings<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenSettings(std::move(core)) {}
};

template <class Self>
Task<> TweenSettings<Self>::AwaitCompletion() const {
  if (!core_ || core_->killed || core_->complete) {
    TaskCompletionSource<> now;
    now.TrySetResult();
    return now.Task();
  }
  if (!core_->done) core_->done = std::make_shared<TaskCompletionSource<>>();
  return core_->done->Task();
}

}  // namespace engine
