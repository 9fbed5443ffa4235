/*
 * Computes the progress of an easing curve from normalised time. Evaluate settles both ends first
 * and then picks a formula by curve. The elastic and bounce families are written once in their Out
 * form: the In form is that curve turned around as 1 - Out(1 - t), and the InOut form joins a
 * half-size copy of each at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float OutElastic(float t, float amplitude) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  constexpr float period = 0.3f;
  // asin needs an argument of at most 1, so amplitudes below 1 are raised to 1.
  const float a = std::max(amplitude, 1.0f);
  // This phase shift makes the sine -1/a at t = 0, so the curve starts at a * (-1/a) + 1 = 0.
  const float s = period / (2 * kPi) * std::asin(1 / a);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}
}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
  // The ends are exact for every curve, so a finished tween lands on its end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = overshoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    // At t = 0 this would give 2^-10, about 0.001, and OutExpo misses 1 by as much at t = 1; the
    // early returns above hide both gaps.
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    // Negative while t is below s / (s + 1), about 0.63 for the default overshoot, which is the
    // pull back before the move.
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      // Each half is scaled by 1/2, which would halve the dip as well. With the default overshoot,
      // the larger s2 brings it back to about 0.1, the depth InBack has.
      const float s2 = s * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s2 + 1) * 2 * t - s2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
    }
    case Ease::InElastic: return 1 - OutElastic(1 - t, s);
    case Ease::OutElastic: return OutElastic(t, s);
    case Ease::InOutElastic:
      return t < 0.5f ? (1 - OutElastic(1 - 2 * t, s)) / 2 : (1 + OutElastic(2 * t - 1, s)) / 2;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enumerators, which is then treated as linear.
  return t;
}

}  // namespace engine
