#pragma once
// How a root canvas maps its units to screen pixels. With ScaleWithScreenSize the canvas keeps
// the reference resolution's proportions: the scale factor blends (in log space) between the
// width ratio and the height ratio by matchWidthOrHeight (0: match width, 1: match height).

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class Mode { ConstantPixelSize, ScaleWithScreenSize };

  Mode mode = Mode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  float constantScaleFactor = 1;

  // The scale factor for a screen of this many pixels.
  float ScaleFactorFor(glm::vec2 screenPixels) const;
};

}  // namespace engine
