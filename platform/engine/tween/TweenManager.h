#pragma once
// Owns the running tweens and advances them once per frame in FramePhase::Tweens.
//
// Each manager belongs to the loop it was built on; the newest live one on the current loop is
// Current(), where the tween factories in engine/tween/Tweens.h create their tweens. Managers may
// be destroyed in any order, before or after their loop. The boot builds one next to the
// FrameLoop; tests build their own pair.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager {
 public:
  explicit TweenManager(FrameLoop& loop);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The live manager the factories use; nullptr when the current loop has none.
  static TweenManager* Current();

  // Reserves room for this many running tweens and sequences, so the first busy frames do not
  // grow the lists (the boot asks for 1500 and 50). Beyond it the lists still grow.
  void SetCapacity(std::size_t tweens, std::size_t sequences);
  std::size_t Capacity() const { return capacity_; }

  // Takes a new tween; it first advances in the next Tweens phase (see engine/tween/Tween.h).
  Tween Add(std::shared_ptr<detail::TweenCore> core);
  Sequence AddSequence();
  // Forgets a tween without killing it (it was nested in a sequence).
  void Remove(detail::TweenCore& core);

  // Kills the tweens whose target is `target`; returns how many.
  int KillTweensOf(const void* target, bool complete = false);
  // True when a live tween has that target.
  bool IsTweening(const void* target) const;
  int KillAll(bool complete = false);
  // Live tweens, new ones included.
  std::size_t ActiveCount() const;

  // One frame's advance; the loop calls it.
  void Tick(const FrameTime& time);

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> running_;
  std::vector<std::shared_ptr<detail::TweenCore>> added_;
  std::size_t capacity_ = 0;
  bool ticking_ = false;
  ScopedConnection ticker_;
  // The loop's list of live managers; gone with the loop.
  std::weak_ptr<std::vector<TweenManager*>> live_;
};

}  // namespace engine
