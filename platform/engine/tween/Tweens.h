#pragma once
// Tween factories: every tween the game makes starts here, on TweenManager::Current().
//
// Node shortcuts target their node (DoKill(node) stops them) and are linked to it: once the node is
// destroyed, or asked to be, the tween dies at its next advance without completing, instead of
// writing to a freed node.

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace detail {
TweenManager& CurrentTweenManager();
}

// A tween of any value through a getter and a setter (float, int, glm vectors, quaternions).
template <class T>
Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T endValue, double duration) {
  auto core = std::make_shared<detail::ValueTweenCore<T>>(std::move(getter), std::move(setter), endValue);
  core->duration = duration < 0 ? 0 : duration;
  return detail::CurrentTweenManager().Add(std::move(core));
}

// A tween from `from` to `to` that only reports its value.
template <class T>
Tween Virtual(T from, T to, double duration, std::function<void(const T&)> onValue) {
  auto core = std::make_shared<detail::ValueTweenCore<T>>(nullptr, std::move(onValue), to);
  core->SetFrom(from);
  core->duration = duration < 0 ? 0 : duration;
  return detail::CurrentTweenManager().Add(std::move(core));
}
inline Tween VirtualFloat(float from, float to, double duration, std::function<void(const float&)> onValue) {
  return Virtual<float>(from, to, duration, std::move(onValue));
}

// Calls `callback` once `delay` seconds of `clock` have passed.
Tween DelayedCall(double delay, std::function<void()> callback, Clock clock = Clock::Scaled);
// An empty sequence, to fill before the next Tweens phase.
Sequence CreateSequence();

// --- node shortcuts --------------------------------------------------------------------------
Tween DoMove(Node& node, glm::vec3 to, double duration);
Tween DoMoveX(Node& node, float to, double duration);
Tween DoMoveY(Node& node, float to, double duration);
Tween DoMoveZ(Node& node, float to, double duration);
Tween DoLocalMove(Node& node, glm::vec3 to, double duration);
Tween DoLocalMoveX(Node& node, float to, double duration);
Tween DoLocalMoveY(Node& node, float to, double duration);
Tween DoLocalMoveZ(Node& node, float to, double duration);
Tween DoScale(Node& node, glm::vec3 to, double duration);
Tween DoScale(Node& node, float to, double duration);
// To the rotation of these Euler degrees, the shortest way round.
Tween DoRotate(Node& node, glm::vec3 eulerDegrees, double duration);
Tween DoLocalRotate(Node& node, glm::vec3 eulerDegrees, double duration);
Tween DoRotateQuaternion(Node& node, glm::quat to, double duration);
Tween DoLocalRotateQuaternion(Node& node, glm::quat to, double duration);
// Punches the scale out by `punch` and back to where it was. The duration holds
// max(1, round(vibrato x duration)) swings; each swing is `elasticity` (0..1) times the one before,
// so elasticity 0 leaves one swing out and back, never past the start.
Tween DoPunchScale(Node& node, glm::vec3 punch, double duration, int vibrato = 10, float elasticity = 1);

// Kills every tween targeting the node; returns how many.
int DoKill(Node& node, bool complete = false);

// Builds a shortcut on a node: reads and writes through the node while it lives.
template <class T>
Tween NodeTween(Node& node, T (*get)(const Node&), void (*set)(Node&, const T&), T endValue, double duration) {
  Ref<Node> ref = node.GetRef();
  auto getter = [ref, get]() -> T { return ref ? get(*ref.Get()) : T{}; };
  auto setter = [ref, set](const T& v) {
    if (Node* n = ref.Get()) set(*n, v);
  };
  Tween t = To<T>(getter, setter, endValue, duration);
  t.SetTarget(&node).SetLink(node);
  return t;
}

}  // namespace engine
