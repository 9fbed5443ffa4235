/*
 * Plays one named state at a time on the node and changes it by trigger, by the end of a clip or
 * by a direct Play call. Each such change goes through Enter, which sets the state and its time,
 * applies the pose and only then raises StateEntered. Update tries the transitions before it
 * advances time, so a usable trigger wins over the clip's end.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
const std::string kNoState;
}

void Animator::AddState(State state) {
  // Index, not pointer: the vector may grow.
  const std::string name = current_ ? current_->name : std::string();
  states_.push_back(std::move(state));
  if (!name.empty()) current_ = Find(name);
}

void Animator::AddTransition(std::string trigger, std::string from, std::string to) {
  transitions_.push_back({std::move(trigger), std::move(from), std::move(to)});
}

const Animator::State* Animator::Find(const std::string& name) const {
  for (const State& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const std::string& Animator::CurrentState() const { return current_ ? current_->name : kNoState; }

bool Animator::Play(const std::string& state, float seconds) {
  const State* s = Find(state);
  if (!s) return false;
  Enter(*s, seconds);
  return true;
}

void Animator::Enter(const State& state, float seconds) {
  current_ = &state;
  time_ = seconds;
  Pose();
  StateEntered(state.name);
}

void Animator::Pose() {
  if (current_ && current_->clip) current_->clip->Sample(GetNode(), std::min(time_, current_->clip->Length()));
}

void Animator::Start() {
  if (!current_ && !states_.empty()) Enter(states_.front(), 0);
}

void Animator::Update(const FrameTime& time) {
  if (!current_) return;
  for (const Transition& t : transitions_) {
    if (!triggers_.count(t.trigger) || (!t.from.empty() && t.from != current_->name)) continue;
    const State* to = Find(t.to);
    // An unknown target leaves the trigger set and lets a later transition try; transitions are
    // tried in the order they were added.
    if (!to) continue;
    triggers_.erase(t.trigger);
    Enter(*to, 0);
    return;
  }
  time_ += speed * static_cast<float>(time.deltaTime);
  const float length = current_->clip ? current_->clip->Length() : 0.0f;
  if (time_ >= length) {
    if (current_->loop && length > 0) {
      // Keeps the overshoot so a loop does not drift: with a length of 2, a time of 2.25 goes on
      // from 0.25.
      time_ = std::fmod(time_, length);
    } else if (!current_->next.empty()) {
      if (const State* next = Find(current_->next)) {
        Enter(*next, 0);
        return;
      }
    }
  }
  Pose();
}

}  // namespace engine
