#pragma once
// A tween timeline: a list of steps built on a template and played as one sequence.
//
// Each item starts at its own delay and makes a fresh tween every time the timeline plays, so an
// item's end value may be set at run time (the key's flight target) before Play. Callback items
// raise their signal when reached; link items play another timeline, chosen at run time, in their
// slot. Play builds a Sequence linked to the timeline's node and hands it back for more settings
// (loops, no auto-kill); the sequence does not advance before the next Tweens phase, so it can
// still be paused at once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {

class TweenTimeline;

// One step of a timeline.
class ITweenTimelineItem {
 public:
  virtual ~ITweenTimelineItem() = default;
  // A new tween for this step (not yet started); an invalid handle skips the step.
  virtual Tween CreateTween() = 0;
  virtual double Delay() const = 0;
  virtual double Duration() const = 0;
  virtual int Loops() const = 0;
  virtual const std::string& Label() const = 0;
  virtual bool IsActive() const = 0;
};

// The settings every built-in step shares.
class TweenTimelineItem : public ITweenTimelineItem {
 public:
  double delay = 0;
  double duration = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  std::string label;
  bool active = true;

  double Delay() const override { return delay; }
  double Duration() const override { return duration; }
  int Loops() const override { return loops; }
  const std::string& Label() const override { return label; }
  bool IsActive() const override { return active; }

 protected:
  // Applies the shared settings to a freshly made tween.
  Tween Configure(Tween tween) const;
};

// Drives a value of type T from its current value (or `from`) to `to`.
template <class T>
class ValueTimelineItem final : public TweenTimelineItem {
 public:
  using Maker = std::function<Tween(const T& to, double duration)>;
  explicit ValueTimelineItem(Maker make, T to) : make_(std::move(make)), to_(to) {}

  const T& EndValue() const { return to_; }
  void SetEndValue(T to) { to_ = to; }
  bool relative = false;

  Tween CreateTween() override {
    if (!make_) return {};
    Tween t = make_(to_, duration);
    if (!t.IsValid()) return t;
    t.SetRelative(relative);
    return Configure(t);
  }

 private:
  Maker make_;
  T to_;
};

// Raises Reached (and calls the optional action) when the timeline gets to its delay.
class CallbackTimelineItem final : public TweenTimelineItem {
 public:
  std::function<void()> action;
  Signal<> Reached;
  Tween CreateTween() override;
};

// Plays another timeline, set at run time, in this slot.
class LinkTimelineItem final : public TweenTimelineItem {
 public:
  // The linked timeline keeps its own eases unless one is set here.
  LinkTimelineItem() { ease = Ease::Linear; }
  TweenTimeline* timeline = nullptr;
  Tween CreateTween() override;
  double Duration() const override;
};

class TweenTimeline : public Component {
 public:
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  // Before the first step, each time it plays.
  double delay = 0;

  template <class Item, class... Args>
  Item& Add(Args&&... args) {
    auto item = std::make_unique<Item>(std::forward<Args>(args)...);
    Item& ref = *item;
    items_.push_back(std::move(item));
    return ref;
  }
  // The first item with that label, or nullptr.
  ITweenTimelineItem* Find(const std::string& label) const;
  const std::vector<std::unique_ptr<ITweenTimelineItem>>& Items() const { return items_; }

  // A new sequence of the active items (not played by anyone); used by Play and link items.
  Sequence CreateSequence() const;
  // Kills what is playing and plays from the start; the sequence is returned for more settings.
  Sequence Play();
  // The same as Play: the timeline always starts over from its delay.
  Sequence Restart() { return Play(); }
  void Pause();
  void Resume();
  void Kill(bool complete = false);
  const Sequence& Current() const { return current_; }
  bool IsPlaying() const { return current_.IsPlaying(); }
  // Longest end time of the active items.
  double Duration() const;

  Signal<> Completed;

 protected:
  void OnDestroy() override { Kill(); }

 private:
  std::vector<std::unique_ptr<ITweenTimelineItem>> items_;
  Sequence current_;
};

}  // namespace engine
