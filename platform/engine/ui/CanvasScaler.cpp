/*
 * Turns a screen size into a canvas scale factor, with 1 as the fallback for sizes or a constant
 * factor that are not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
  if (mode == Mode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  // A doubled width and an unchanged height at match 0.5 give 2^0.5, about 1.41.
  return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
