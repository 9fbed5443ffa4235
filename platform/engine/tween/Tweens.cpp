/*
 * Builds the ready-made tweens for node properties, delayed calls and empty sequences, and
 * registers them with the current TweenManager, which must exist first. Whole-value shortcuts pair
 * a getter and a setter from the small functions below and pass them to NodeTween, while
 * single-axis moves go through MoveAxis. The scale punch has a core of its own, because it swings
 * around a base value instead of heading for an end value. Nodes are reached through a Ref that is
 * checked at each use, so a tween that outlives its node writes nothing.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/scene/Math.h"

namespace engine {

namespace detail {
TweenManager& CurrentTweenManager() {
  TweenManager* manager = TweenManager::Current();
  // Throwing here lets the factories use the returned reference without a check of their own.
  if (!manager) throw std::logic_error("no TweenManager exists: build one next to the FrameLoop");
  return *manager;
}
}  // namespace detail

namespace {

// Free functions, because NodeTween takes plain function pointers and captures them in its getter
// and setter.
glm::vec3 GetPosition(const Node& n) { return n.Position(); }
void SetPosition(Node& n, const glm::vec3& v) { n.SetPosition(v); }
glm::vec3 GetLocalPosition(const Node& n) { return n.LocalPosition(); }
void SetLocalPosition(Node& n, const glm::vec3& v) { n.SetLocalPosition(v); }
glm::vec3 GetLocalScale(const Node& n) { return n.LocalScale(); }
void SetLocalScale(Node& n, const glm::vec3& v) { n.SetLocalScale(v); }
glm::quat GetRotation(const Node& n) { return n.Rotation(); }
void SetRotation(Node& n, const glm::quat& q) { n.SetRotation(q); }
glm::quat GetLocalRotation(const Node& n) { return n.LocalRotation(); }
void SetLocalRotation(Node& n, const glm::quat& q) { n.SetLocalRotation(q); }

// One axis of a position: the other two are left to whoever else moves the node.
template <int Axis, bool World>
Tween MoveAxis(Node& node, float to, double duration) {
  Ref<Node> ref = node.GetRef();
  auto getter = [ref]() -> float {
    const Node* n = ref.Get();
    return n ? (World ? n->Position() : n->LocalPosition())[Axis] : 0.0f;
  };
  auto setter = [ref](const float& v) {
    Node* n = ref.Get();
    if (!n) return;
    // The position is read again on each write and one component replaced, so DoLocalMoveX and
    // DoLocalMoveY can run on the same node together without undoing each other.
    glm::vec3 p = World ? n->Position() : n->LocalPosition();
    p[Axis] = v;
    if (World) {
      n->SetPosition(p);
    } else {
      n->SetLocalPosition(p);
    }
  };
  Tween t = To<float>(getter, setter, to, duration);
  t.SetTarget(&node).SetLink(node);
  return t;
}

// Adds a swinging offset to the scale the node had at Startup and ends on exactly that scale. It
// relies on DoPunchScale for at least one swing and an elasticity within 0..1.
class PunchScaleCore final : public detail::TweenCore {
 public:
  PunchScaleCore(Ref<Node> node, glm::vec3 punch, int swings, float elasticity)
      : node_(std::move(node)), punch_(punch), swings_(swings), elasticity_(elasticity) {}
  void Startup() override {
    // Read here and not in the constructor, so a scale change made between creation and startup is
    // kept as the base.
    if (const Node* n = node_.Get()) base_ = n->LocalScale();
  }
  void Render(double local) override {
    Node* n = node_.Get();
    if (!n) return;
    // A zero duration counts as finished, which also avoids dividing by zero.
    const double t = duration > 0 ? local / duration : 1.0;
    // Writing the base itself leaves no rounding error in the scale, and keeps phase below swings_
    // for the code that follows.
    if (t >= 1.0) {
      n->SetLocalScale(base_);
      return;
    }
    // The whole part of phase picks the swing and the fraction is the progress within it. With 4
    // swings, t = 0.375 gives phase 1.5: swing 1 at its peak, wave 1, sign -1, so elasticity 0.5
    // yields an offset of -0.5 times the punch.
    const double phase = t * swings_;
    const int swing = static_cast<int>(phase);
    // pow(0, 0) is 1, so with elasticity 0 the first swing keeps its full size and later ones
    // vanish.
    const float amplitude = std::pow(elasticity_, static_cast<float>(swing));
    // Alternate swings go the other way, each a half sine out and back.
    const float sign = swing % 2 == 0 ? 1.0f : -1.0f;
    const float wave = static_cast<float>(std::sin((phase - swing) * std::numbers::pi));
    n->SetLocalScale(base_ + punch_ * (sign * amplitude * wave));
  }

 private:
  Ref<Node> node_;
  glm::vec3 punch_;
  int swings_;
  float elasticity_;
  glm::vec3 base_{1.0f};
};

}  // namespace

Tween DelayedCall(double delay, std::function<void()> callback, Clock clock) {
  // An empty tween whose delay does the waiting and whose completion is the callback; a negative
  // delay becomes 0.
  auto core = std::make_shared<detail::EmptyTweenCore>();
  core->delay = delay < 0 ? 0 : delay;
  core->clock = clock;
  core->onComplete = std::move(callback);
  return detail::CurrentTweenManager().Add(std::move(core));
}

Sequence CreateSequence() { return detail::CurrentTweenManager().AddSequence(); }

Tween DoMove(Node& node, glm::vec3 to, double duration) {
  return NodeTween<glm::vec3>(node, &GetPosition, &SetPosition, to, duration);
}
Tween DoMoveX(Node& node, float to, double duration) { return MoveAxis<0, true>(node, to, duration); }
Tween DoMoveY(Node& node, float to, double duration) { return MoveAxis<1, true>(node, to, duration); }
Tween DoMoveZ(Node& node, float to, double duration) { return MoveAxis<2, true>(node, to, duration); }
Tween DoLocalMove(Node& node, glm::vec3 to, double duration) {
  return NodeTween<glm::vec3>(node, &GetLocalPosition, &SetLocalPosition, to, duration);
}
Tween DoLocalMoveX(Node& node, float to, double duration) { return MoveAxis<0, false>(node, to, duration); }
Tween DoLocalMoveY(Node& node, float to, double duration) { return MoveAxis<1, false>(node, to, duration); }
Tween DoLocalMoveZ(Node& node, float to, double duration) { return MoveAxis<2, false>(node, to, duration); }
Tween DoScale(Node& node, glm::vec3 to, double duration) {
  return NodeTween<glm::vec3>(node, &GetLocalScale, &SetLocalScale, to, duration);
}
Tween DoScale(Node& node, float to, double duration) { return DoScale(node, glm::vec3(to), duration); }
Tween DoRotate(Node& node, glm::vec3 eulerDegrees, double duration) {
  return DoRotateQuaternion(node, EulerDegrees(eulerDegrees), duration);
}
Tween DoLocalRotate(Node& node, glm::vec3 eulerDegrees, double duration) {
  return DoLocalRotateQuaternion(node, EulerDegrees(eulerDegrees), duration);
}
Tween DoRotateQuaternion(Node& node, glm::quat to, double duration) {
  return NodeTween<glm::quat>(node, &GetRotation, &SetRotation, to, duration);
}
Tween DoLocalRotateQuaternion(Node& node, glm::quat to, double duration) {
  return NodeTween<glm::quat>(node, &GetLocalRotation, &SetLocalRotation, to, duration);
}

Tween DoPunchScale(Node& node, glm::vec3 punch, double duration, int vibrato, float elasticity) {
  // Vibrato is in swings per second: 10 over 0.25 s gives 2.5, which lround takes to 3. The
  // minimum of 1 covers very short or zero durations and a vibrato of 0.
  const int swings = std::max(1, static_cast<int>(std::lround(vibrato * duration)));
  auto core = std::make_shared<PunchScaleCore>(node.GetRef(), punch, swings, std::clamp(elasticity, 0.0f, 1.0f));
  core->duration = duration < 0 ? 0 : duration;
  core->ease = Ease::Linear;
  Tween t = detail::CurrentTweenManager().Add(std::move(core));
  t.SetTarget(&node).SetLink(node);
  return t;
}

// Tweens are matched by the node address given to SetTarget, so one made with a bare To is not
// found unless it was given this target.
int DoKill(Node& node, bool complete) { return detail::CurrentTweenManager().KillTweensOf(&node, complete); }

}  // namespace engine
