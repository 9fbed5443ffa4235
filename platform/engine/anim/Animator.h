#pragma once
// A small state machine of animation clips: named states, each playing a clip on the node, and
// triggers that move from one state (or any) to another. A trigger stays set until a transition
// uses it (as the portal's "Enter" and "Exit" expect). Runs in the Components phase on game time.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
 public:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: an empty state
    bool loop = false;
    std::string next;  // entered when the clip ends (empty: hold the last pose)
  };

  float speed = 1;

  // The first state added is the one it starts in.
  void AddState(State state);
  // `from` empty: from any state.
  void AddTransition(std::string trigger, std::string from, std::string to);

  void SetTrigger(const std::string& trigger) { triggers_.insert(trigger); }
  void ResetTrigger(const std::string& trigger) { triggers_.erase(trigger); }
  bool IsTriggerSet(const std::string& trigger) const { return triggers_.count(trigger) != 0; }
  // Enters a state at once, `seconds` into its clip; false for an unknown state.
  bool Play(const std::string& state, float seconds = 0);

  const std::string& CurrentState() const;
  float StateTime() const { return time_; }

  Signal<const std::string&> StateEntered;

 protected:
  void Start() override;
  void Update(const FrameTime& time) override;

 private:
  const State* Find(const std::string& name) const;
  void Enter(const State& state, float seconds);
  void Pose();
  struct Transition {
    std::string trigger, from, to;
  };
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::set<std::string> triggers_;
  const State* current_ = nullptr;
  std::size_t currentIndex_ = 0;
  float time_ = 0;
};

}  // namespace engine
