#pragma once
// Animation curves played as tweens.

#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace BW::Utilities {

class AnimationCurveExtensions {
 public:
  // Last key time minus first; 0 with fewer than two keys.
  static float GetDuration(const engine::AnimationCurve& curve);
};

class CurveTweenExtensions {
 public:
  using Update = std::function<void(float value)>;
  // A tween of 0 .. GetDuration(curve) over `duration` seconds with the default tween settings,
  // calling `update` with the curve at the tween's value. The value starts at 0, not at the first
  // key's time: a curve whose first key lies after 0 is played shifted toward its start.
  static engine::Tween EvaluateCurve(engine::AnimationCurve curve, float duration, Update update);
  static engine::Tween TweenEvaluate(engine::AnimationCurve curve, Update update);
  static engine::Tween TweenEvaluate(engine::AnimationCurve curve, float duration, Update update);
  // Active (not killed) and playing.
  static bool IsTweenPlaying(const engine::Tween& tween) { return tween.IsActive() && tween.IsPlaying(); }
};

}  // namespace BW::Utilities
