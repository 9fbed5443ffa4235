#pragma once
// Easing curves (Robert Penner's set): map normalised time t in [0, 1] to progress, 0 at t = 0 and 1
// at t = 1 (Back and Elastic overshoot in between).
//
// The default ease of every tween is OutQuad (kDefaultEase); sequences default to Linear. The
// camera transition, coin release and shop camera moves rely on the default.

#include <functional>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// A custom ease, such as an animation curve: normalised time in, progress out.
using EaseFunction = std::function<float(float)>;

// Progress of `ease` at normalised time t. overshoot is the Back amount (and the Elastic amplitude).
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
