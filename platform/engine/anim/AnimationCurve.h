#pragma once
// A float curve over time: keyframes with tangents, evaluated by cubic Hermite segments and held
// flat before the first and after the last key.

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving it
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line between two keys.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends (smooth start and stop).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return keys_; }
  void AddKey(Keyframe key);
  int Length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
