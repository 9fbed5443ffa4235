#include "engine/input/Screen.h"

#include <cmath>

namespace engine {

float EffectiveDpi(float reported) {
  // Anything under 20 or over 2000 is a driver reporting garbage, not a real panel.
  if (!std::isfinite(reported) || reported < 20.0f || reported > 2000.0f) return kFallbackDpi;
  return reported;
}

}  // namespace engine
