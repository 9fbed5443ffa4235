/*
 * Places tweens and callbacks on one timeline and plays them from a single position. The Sequence
 * methods check a tween with Adoptable and hand it to SequenceCore::Add, which records its start
 * and span and stretches the duration. Render then turns the eased position into a local time for
 * each child and fires callbacks that have been passed. Tweens must be added before the sequence
 * starts, and rewinding re-arms the callbacks for another pass.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace detail {

namespace {
constexpr double kTimeEpsilon = 1e-9;

// An endless tween counts as one loop, as Add will make it. A delay of 0.5 with three loops of 1
// second gives 3.5.
double SpanOf(const TweenCore& tween) {
  const int loops = tween.loops < 0 ? 1 : tween.loops;
  return tween.delay + tween.duration * loops;
}

// Shows a nested tween at `at` seconds into its span (its delay first).
void RenderChild(TweenCore& child, double at) {
  if (child.killed) return;
  if (at + kTimeEpsilon < child.delay) {
    // Moving back into the delay shows the starting position, but a child that has not started is
    // left alone.
    if (child.started) child.GotoPosition(0);
    return;
  }
  child.delayElapsed = child.delay;
  child.EnsureStarted();
  // Checked again because the child may have been killed while starting.
  if (child.killed) return;
  child.GotoPosition(at - child.delay);
}
}  // namespace

void SequenceCore::Add(double at, std::shared_ptr<TweenCore> tween) {
  // An endless child would have no finite span to place on the timeline.
  if (tween->loops < 0) {
    LogWarning("Sequence: a nested tween cannot loop forever; it plays once");
    tween->loops = 1;
  }
  tween->inSequence = true;
  if (tween->manager) tween->manager->Remove(*tween);
  Item item;
  item.start = at;
  // The span has to be read before the tween is moved into the item below.
  item.span = SpanOf(*tween);
  item.tween = std::move(tween);
  duration = std::max(duration, item.start + item.span);
  // Join starts its tween here. AddCallback leaves it alone, so a Join after a callback still
  // lines up with the last tween.
  lastStart = at;
  items.push_back(std::move(item));
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
  Item item;
  item.start = at;
  item.callback = std::move(callback);
  duration = std::max(duration, at);
  items.push_back(std::move(item));
}

void SequenceCore::Render(double local) {
  const double eased = duration > 0 ? Progress(local) * duration : local;
  // Callbacks fire only while time moves forward; an ease that overshoots can move it back.
  // RewindChildren sets rendered_ to -1 so that position 0 counts as forward.
  const bool forward = eased >= rendered_;
  rendered_ = eased;
  // By index: a callback may append to a sequence, and may kill this one.
  for (std::size_t i = 0; i < items.size() && !killed; ++i) {
    Item& item = items[i];
    if (!item.tween) {
      if (forward && !item.fired && item.start <= eased + kTimeEpsilon) {
        // Set before the call, so a nested Render from inside the callback cannot fire it twice.
        item.fired = true;
        auto callback = item.callback;  // the item vector may grow inside it
        if (callback) callback();
      }
      // The callback may have grown the vector and left item dangling, so nothing touches it after
      // this.
      continue;
    }
    TweenCore& child = *item.tween;
    // A started child is still rendered outside its own stretch, held at the nearer end. With
    // start 2 and span 1, a jump to 3.5 gives 1, so the child lands on its end.
    if (child.started || item.start <= eased + kTimeEpsilon)
      RenderChild(child, std::clamp(eased - item.start, 0.0, item.span));
  }
}

void SequenceCore::RewindChildren() {
  // Last to first, so where several items drive one value the earliest start wins.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    it->fired = false;
    // A child that never started has nothing to put back.
    if (!it->tween || !it->tween->started) continue;
    TweenCore& child = *it->tween;
    child.position = 0;
    child.completedLoops = 0;
    child.complete = false;
    child.Rewind();
  }
  rendered_ = -1;
}

// Other loop types leave the children and the fired flags as they are at the wrap.
void SequenceCore::OnLoopWrap() {
  if (loopType == LoopType::Restart || loopType == LoopType::Incremental) RewindChildren();
}

void SequenceCore::Rewind() { RewindChildren(); }

void SequenceCore::OnKilled() {
  for (auto& item : items)
    if (item.tween && !item.tween->killed) {
      // RenderChild skips killed tweens, so the sequence cannot move this one again.
      item.tween->killed = true;
      item.tween->playing = false;
    }
}

}  // namespace detail

bool Sequence::Adoptable(const Tween& tween) const {
  if (!seq_ || !tween.IsValid()) return false;
  const auto& core = tween.CorePtr();
  // A tween in two sequences would have its position set by both.
  if (core.get() == seq_.get() || core->inSequence || core->killed) {
    LogError("Sequence: a tween can join one sequence once, not itself, and not after being killed");
    return false;
  }
  if (seq_->started) {
    LogError("Sequence: items must be added before the sequence starts");
    return false;
  }
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (Adoptable(tween)) seq_->Add(seq_->duration, tween.CorePtr());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (Adoptable(tween)) seq_->Add(seq_->lastStart, tween.CorePtr());
  return *this;
}

Sequence& Sequence::Insert(double atSeconds, const Tween& tween) {
  if (Adoptable(tween)) seq_->Add(std::max(0.0, atSeconds), tween.CorePtr());
  return *this;
}

// Existing items move before the new one is added at 0, or it would be shifted too. With items at
// 0 and 1, prepending a span of 0.5 moves them to 0.5 and 1.5.
Sequence& Sequence::Prepend(const Tween& tween) {
  if (!Adoptable(tween)) return *this;
  const double shift = detail::SpanOf(*tween.CorePtr());
  for (auto& item : seq_->items) item.start += shift;
  seq_->duration += shift;
  seq_->Add(0, tween.CorePtr());
  return *this;
}

// A gap is only extra duration: after 2 seconds of items, an interval of 0.5 makes the next Append
// start at 2.5.
Sequence& Sequence::AppendInterval(double seconds) {
  if (seq_ && seconds > 0) seq_->duration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
  if (!seq_ || seconds <= 0) return *this;
  for (auto& item : seq_->items) item.start += seconds;
  seq_->duration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (seq_) seq_->AddCallback(seq_->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(double atSeconds, std::function<void()> callback) {
  // A negative time is moved to the start, and one past the end lengthens the sequence.
  if (seq_) seq_->AddCallback(std::max(0.0, atSeconds), std::move(callback));
  return *this;
}

}  // namespace engine
