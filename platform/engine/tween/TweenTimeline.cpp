/*
 * Turns the timeline's list of items into one Sequence. Play drops the running sequence, has
 * CreateSequence collect fresh tweens from the active items and insert them at their delays, then
 * adds the timeline's own settings and completion signal. A link item calls the same
 * CreateSequence on its linked timeline, so that timeline's current sequence is left alone.
 */
#include "engine/tween/TweenTimeline.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween TweenTimelineItem::Configure(Tween tween) const {
  tween.SetEase(ease).SetLoops(loops, loopType);
  return tween;
}

Tween CallbackTimelineItem::CreateTween() {
  // A zero-length step: its completion is the moment it is reached.
  Sequence s = engine::CreateSequence();
  s.AppendCallback([this] {
    if (action) action();
    Reached();
  });
  return s;
}

Tween LinkTimelineItem::CreateTween() {
  if (!timeline) return {};
  return Configure(timeline->CreateSequence());
}

double LinkTimelineItem::Duration() const { return timeline ? timeline->Duration() : duration; }

ITweenTimelineItem* TweenTimeline::Find(const std::string& label) const {
  for (const auto& item : items_)
    if (item->Label() == label) return item.get();
  return nullptr;
}

double TweenTimeline::Duration() const {
  double end = 0;
  // A loop count below 1 counts as one pass. A step with delay 0.5, duration 0.2 and 3 loops ends
  // at 1.1.
  for (const auto& item : items_)
    if (item->IsActive()) end = std::max(end, item->Delay() + item->Duration() * std::max(1, item->Loops()));
  return end;
}

Sequence TweenTimeline::CreateSequence() const {
  Sequence s = engine::CreateSequence();
  for (const auto& item : items_) {
    if (!item->IsActive()) continue;
    Tween t = item->CreateTween();
    if (t.IsValid()) s.Insert(item->Delay(), t);
  }
  return s;
}

Sequence TweenTimeline::Play() {
  Kill();
  Sequence s = CreateSequence();
  // Set here and not in CreateSequence, so a timeline played through a link item runs without its
  // own delay, loops or Completed.
  s.SetDelay(delay).SetLoops(loops, loopType).SetLink(GetNode()).OnComplete([this] { Completed(); });
  current_ = s;
  return s;
}

void TweenTimeline::Pause() { current_.Pause(); }
void TweenTimeline::Resume() { current_.Play(); }

void TweenTimeline::Kill(bool complete) {
  if (current_.IsActive()) current_.Kill(complete);
}

}  // namespace engine
