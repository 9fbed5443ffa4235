/*
 * Plays a curve by tweening a float from 0 to the curve's span and handing the curve's value there
 * to a callback. Both TweenEvaluate forms go through EvaluateCurve.
 */
#include "utilities/animation/CurveTweenExtensions.h"

#include "engine/tween/Tweens.h"

namespace BW::Utilities {

float AnimationCurveExtensions::GetDuration(const engine::AnimationCurve& curve) {
  const auto& keys = curve.Keys();
  // Also guards the line below, since front and back are undefined on an empty list.
  if (keys.size() < 2) return 0;
  return keys.back().time - keys.front().time;
}

engine::Tween CurveTweenExtensions::EvaluateCurve(engine::AnimationCurve curve, float duration, Update update) {
  const float span = AnimationCurveExtensions::GetDuration(curve);
  return engine::VirtualFloat(0, span, duration, [curve = std::move(curve), update = std::move(update)](const float& t) {
    if (update) update(curve.Evaluate(t));
  });
}

engine::Tween CurveTweenExtensions::TweenEvaluate(engine::AnimationCurve curve, Update update) {
  // Taken before `curve` is moved; here the span serves as the duration in seconds too.
  const float span = AnimationCurveExtensions::GetDuration(curve);
  return EvaluateCurve(std::move(curve), span, std::move(update));
}

engine::Tween CurveTweenExtensions::TweenEvaluate(engine::AnimationCurve curve, float duration, Update update) {
  return EvaluateCurve(std::move(curve), duration, std::move(update));
}

}  // namespace BW::Utilities
