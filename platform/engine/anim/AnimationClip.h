#pragma once
// An animation clip made in code: curves bound to properties of a node and its descendants (by a
// path of names relative to the node sampled). Sampling at a time poses the nodes as the curves
// say; paths that do not resolve are skipped.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Node.h"

namespace engine {

class AnimationClip {
 public:
  enum class Property {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    Active,            // on while the value is above 0.5
    CanvasGroupAlpha,  // the node's CanvasGroup, if it has one
  };
  using Setter = std::function<void(Node& node, float value)>;

  explicit AnimationClip(float length = 0, std::string name = {}) : length_(length), name_(std::move(name)) {}

  float Length() const { return length_; }
  void SetLength(float length) { length_ = length; }
  const std::string& Name() const { return name_; }

  AnimationClip& AddTrack(std::string path, Property property, AnimationCurve curve);
  AnimationClip& AddTrack(std::string path, Setter setter, AnimationCurve curve);

  // Poses `root` (and the nodes below it that the tracks name) at `time` seconds.
  void Sample(Node& root, float time) const;

 private:
  struct Track {
    std::string path;
    Setter setter;
    AnimationCurve curve;
  };
  static Setter SetterFor(Property property);
  float length_;
  std::string name_;
  std::vector<Track> tracks_;
};

}  // namespace engine
