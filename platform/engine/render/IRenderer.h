#pragma once
// What a front end that draws frames offers the engine. The window backend draws with GL; the
// headless front end uses NullRenderer.

#include <optional>

#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  // Draws one frame and presents it.
  virtual void Render(const RenderFrame& frame) = 0;
  // The last presented frame's pixels; nullopt when the renderer keeps none.
  virtual std::optional<Image> Screenshot() = 0;
  // Drawable size in pixels (HiDPI: larger than the window's size in points).
  virtual int DrawableWidth() const = 0;
  virtual int DrawableHeight() const = 0;
};

}  // namespace engine
