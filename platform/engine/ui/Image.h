#pragma once
// A UI picture as data: a sprite name the renderer resolves (pictures are drawn procedurally, so
// most are shapes), a fill, a procedural shape and an optional gradient over the colour.

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/Gradient.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  Image() : Graphic(Kind::Image) {}
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class Shape { Rectangle, RoundedRectangle, Circle };

  std::string sprite;  // empty: a plain shape in the colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // For Filled images: how much is shown, 0..1, from fillOrigin (0: left/bottom/top for radial).
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  Shape shape = Shape::Rectangle;
  float cornerRadius = 0;  // in canvas units, for RoundedRectangle
  std::optional<Gradient> gradient;
  // Texture placement on the sprite (scrolling decorations move the offset).
  glm::vec2 textureOffset{0, 0};
  glm::vec2 textureScale{1, 1};

  // The fill clamped to 0..1 (what is drawn).
  float EffectiveFill() const;
};

}  // namespace engine
