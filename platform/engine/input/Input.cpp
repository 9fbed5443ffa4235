/*
 * Folds a frame's events into key, button and touch state that queries read until the next
 * BeginFrame. Feed sets the down, up and began edges, and BeginFrame clears them while held state
 * carries over. An end that falls in the same frame as its beginning is put off by one frame, so
 * both get reported.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
  // A click that went down and up in one frame showed as Began; its end shows now.
  mouseTapEnds_ = mouse_[0].down && mouse_[0].up && !mouse_[0].held;
  // Must follow the tap test above, which still needs last frame's edges.
  for (auto& k : keys_) k.down = k.up = false;
  for (auto& b : mouse_) b.down = b.up = false;
  mouseFrameStart_ = mousePosition_;
  // Removal comes before the loop promotes pending ends; the other way round, a quick tap's end
  // would be erased unseen.
  std::erase_if(touches_, [](const Pointer& p) { return p.ended; });
  for (auto& t : touches_) {
    t.began = false;
    t.frameStart = t.position;
    if (t.endPending) t.ended = true, t.endPending = false;
  }
  typed_.clear();
  scroll_ = glm::vec2(0);
}

// Skips finished touches, so a finger id reused within the frame starts a new entry and does not
// revive the old one.
Input::Pointer* Input::FindTouch(int id) {
  for (auto& t : touches_)
    if (t.id == id && !t.ended && !t.endPending) return &t;
  return nullptr;
}

void Input::Feed(const InputEvent& e) {
  using Type = InputEvent::Type;
  switch (e.type) {
    case Type::KeyDown: {
      auto& k = keys_[Index(e.key)];
      if (!k.held) k.down = true;  // auto-repeat is not a new press
      k.held = true;
      return;
    }
    case Type::KeyUp: {
      auto& k = keys_[Index(e.key)];
      if (k.held) k.up = true;
      k.held = false;
      return;
    }
    case Type::Text:
      typed_ += e.text;
      return;
    case Type::Scroll:
      scroll_ += e.position;
      return;
    default:
      break;
  }
  // Checked after keys, text and scroll have returned, so the synthetic mark affects pointer
  // events alone.
  if (e.synthetic) return;
  if (e.device == PointerDevice::Mouse) {
    mousePosition_ = e.position;
    // The position is already stored, so an event with an unknown button still moves the mouse.
    if (!ValidButton(e.pointer)) return;
    auto& b = mouse_[static_cast<std::size_t>(e.pointer)];
    if (e.type == Type::PointerDown) {
      if (!b.held) b.down = true;
      b.held = true;
    } else if (e.type == Type::PointerUp || e.type == Type::PointerCancel) {
      if (b.held) b.up = true;
      b.held = false;
    }
    return;
  }
  Pointer* touch = FindTouch(e.pointer);
  switch (e.type) {
    case Type::PointerDown:
      // A finger refused here gets no entry, so its later moves and release find nothing and are
      // ignored.
      if (!touch && (multiTouch_ || !AnyFingerHeld())) {
        Pointer p;
        p.id = e.pointer;
        p.position = p.frameStart = e.position;
        p.began = true;
        touches_.push_back(p);
      }
      return;
    case Type::PointerMove:
      if (touch) touch->position = e.position;
      return;
    case Type::PointerUp:
    case Type::PointerCancel:
      if (!touch) return;
      touch->position = e.position;
      touch->canceled = e.type == Type::PointerCancel;
      if (touch->began)
        touch->endPending = true;  // report Began now and the end next frame
      else
        touch->ended = true;
      return;
    default:
      return;
  }
}

bool Input::AnyFingerHeld() const {
  return std::any_of(touches_.begin(), touches_.end(), [](const Pointer& p) { return !p.ended && !p.endPending; });
}

void Input::ReleaseAll() {
  for (auto& k : keys_) {
    if (k.held) k.up = true;
    k.held = false;
  }
  for (auto& b : mouse_) {
    if (b.held) b.up = true;
    b.held = false;
  }
  for (auto& t : touches_) {
    if (t.ended) continue;
    t.canceled = true;
    // A touch that began this frame shows Began now and Canceled on the next.
    if (t.began) t.endPending = true;
    else t.ended = true;
  }
}

Touch Input::ToTouch(const Pointer& p) {
  Touch t;
  t.fingerId = p.id;
  t.position = p.position;
  t.deltaPosition = p.position - p.frameStart;
  // Began outranks the other phases, so a touch that also moved this frame still reports its start
  // first.
  if (p.began) t.phase = TouchPhase::Began;
  else if (p.ended) t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  else if (t.deltaPosition != glm::vec2(0)) t.phase = TouchPhase::Moved;
  else t.phase = TouchPhase::Stationary;
  return t;
}

Touch Input::GetTouch(int index) const {
  // An index out of range gives a default Touch, whose phase is Began, so keep the index below
  // TouchCount().
  if (index < 0 || index >= TouchCount()) return {};
  return ToTouch(touches_[static_cast<std::size_t>(index)]);
}

std::optional<Touch> Input::FirstTouch() const {
  if (!touches_.empty()) return ToTouch(touches_.front());
  const auto& left = mouse_[0];
  if (!left.held && !left.down && !left.up && !mouseTapEnds_) return std::nullopt;
  Touch t;
  t.fingerId = -1;
  t.position = mousePosition_;
  t.deltaPosition = mousePosition_ - mouseFrameStart_;
  // For a click within one frame, down and up are both set and down wins, giving Began. On the
  // next frame both are clear and mouseTapEnds_ gives Ended, unless the button is held again.
  if (left.down) t.phase = TouchPhase::Began;
  else if (left.up || (mouseTapEnds_ && !left.held)) t.phase = TouchPhase::Ended;
  else t.phase = t.deltaPosition != glm::vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
  return t;
}

}  // namespace engine
