/*
 * Poses a node tree from curves. AddTrack turns a Property into a setter function through
 * SetterFor, or takes a custom setter, so Sample treats both alike: find the node, evaluate the
 * curve, call the setter. Tracks run in the order added, so the later of two tracks on one
 * property wins.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
// Reads the whole vector and replaces one component, so separate X, Y and Z tracks combine and an
// axis without a track keeps its value.
template <int Axis>
void SetLocalPosition(Node& n, float v) {
  glm::vec3 p = n.LocalPosition();
  p[Axis] = v;
  n.SetLocalPosition(p);
}
template <int Axis>
void SetLocalScale(Node& n, float v) {
  glm::vec3 s = n.LocalScale();
  s[Axis] = v;
  n.SetLocalScale(s);
}
template <int Axis>
void SetLocalEuler(Node& n, float v) {
  glm::vec3 e = n.LocalEulerAngles();
  e[Axis] = v;
  n.SetLocalEulerAngles(e);
}
}  // namespace

AnimationClip::Setter AnimationClip::SetterFor(Property property) {
  switch (property) {
    case Property::LocalPositionX: return &SetLocalPosition<0>;
    case Property::LocalPositionY: return &SetLocalPosition<1>;
    case Property::LocalPositionZ: return &SetLocalPosition<2>;
    case Property::LocalScaleX: return &SetLocalScale<0>;
    case Property::LocalScaleY: return &SetLocalScale<1>;
    case Property::LocalScaleZ: return &SetLocalScale<2>;
    case Property::LocalEulerX: return &SetLocalEuler<0>;
    case Property::LocalEulerY: return &SetLocalEuler<1>;
    case Property::LocalEulerZ: return &SetLocalEuler<2>;
    case Property::Active: return [](Node& n, float v) { n.SetActive(v > 0.5f); };
    case Property::CanvasGroupAlpha:
      return [](Node& n, float v) {
        if (auto* group = n.GetComponent<CanvasGroup>()) group->alpha = v;
      };
  }
  // Reached only by a value outside the enum; Sample skips the empty setter.
  return nullptr;
}

AnimationClip& AnimationClip::AddTrack(std::string path, Property property, AnimationCurve curve) {
  return AddTrack(std::move(path), SetterFor(property), std::move(curve));
}

AnimationClip& AnimationClip::AddTrack(std::string path, Setter setter, AnimationCurve curve) {
  tracks_.push_back({std::move(path), std::move(setter), std::move(curve)});
  return *this;
}

void AnimationClip::Sample(Node& root, float time) const {
  for (const Track& track : tracks_) {
    // Looked up again on every call: the clip holds no node pointers, so one clip can pose
    // different roots.
    Node* target = track.path.empty() ? &root : root.Find(track.path);
    if (target && track.setter) track.setter(*target, track.curve.Evaluate(time));
  }
}

}  // namespace engine
