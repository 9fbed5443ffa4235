#pragma once
// A sequence: tweens, intervals and callbacks laid on one timeline, played as one tween.
//
// Append puts an item after everything so far; Join starts it with the last appended or inserted
// item; Insert places it at a time. A nested tween's own delay is part of its span. Nested tweens
// are driven by the sequence only (the manager no longer ticks them), read their start values
// when the sequence first reaches them, and cannot loop forever. Callbacks run once per pass when
// the sequence reaches their time, in the order they were added among the items at that time.
// A sequence's ease applies to its whole timeline and defaults to Linear.

#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class SequenceCore final : public TweenCore {
 public:
  struct Item {
    double start = 0;
    double span = 0;
    std::shared_ptr<TweenCore> tween;  // none: a callback
    std::function<void()> callback;
    bool fired = false;
  };

  SequenceCore() {
    isSequence = true;
    ease = Ease::Linear;
  }

  void Add(double at, std::shared_ptr<TweenCore> tween);
  void AddCallback(double at, std::function<void()> callback);

  std::vector<Item> items;
  double lastStart = 0;

  void Render(double local) override;
  void OnLoopWrap() override;
  void Rewind() override;
  void OnKilled() override;

 private:
  void RewindChildren();
  double rendered_ = -1;
};
}  // namespace detail

class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenSettings(core), seq_(std::move(core)) {}

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(double atSeconds, const Tween& tween);
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendInterval(double seconds);
  Sequence& PrependInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(double atSeconds, std::function<void()> callback);

  // This sequence as a plain tween handle, to nest it in another sequence.
  Tween AsTween() const { return Tween(core_); }
  operator Tween() const { return AsTween(); }  // NOLINT: implicit on purpose

 private:
  bool Adoptable(const Tween& tween) const;
  std::shared_ptr<detail::SequenceCore> seq_;
};

}  // namespace engine
