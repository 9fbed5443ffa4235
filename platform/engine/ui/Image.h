#pragma once
// A UI picture as data: a sprite name the renderer resolves (pictures are drawn procedurally, so
// most are shapes), a fill, a procedural shape and an optional gradient over the colour. A Sliced
// image is drawn in nine pieces: the sprite's corners keep their size, its edges stretch along
// them and its centre both ways, so one frame picture serves panels of every size.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Gradient.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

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

  // For Sliced images: the sprite's border in its pixels (left, bottom, right, top), and canvas
  // units per sprite pixel.
  glm::vec4 sliceBorder{0, 0, 0, 0};
  float slicePixelScale = 1;

  // The fill clamped to 0..1 (what is drawn).
  float EffectiveFill() const;

  // One of the nine pieces: a part of the rect (from its bottom-left, canvas units) and the part
  // of the sprite it shows (u0, v0, u1, v1).
  struct SlicePiece {
    glm::vec2 min{0}, max{0};
    glm::vec4 uv{0};
  };
  // The nine pieces over a rect of `size` for a sprite of `spritePixels`, bottom row first.
  // Borders wider than the rect shrink in proportion; empty pieces have min == max.
  std::array<SlicePiece, 9> SlicePieces(glm::vec2 size, glm::vec2 spritePixels) const;

  // A frame picture for sliced panels: `border` pixels of `edge` colour with rounded outer corners
  // round a `fill` centre, on a `size` square.
  static std::shared_ptr<Texture> FrameTexture(int size, int border, glm::vec4 edge, glm::vec4 fill, std::string name = "Frame");
};

}  // namespace engine
