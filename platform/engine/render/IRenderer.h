#pragma once
// What a front end that draws frames offers the engine. The window backend draws with GL; the
// headless front end uses NullRenderer.

#include <optional>

#include "engine/render/RgbaImage.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  // Draws one frame and presents it.
  virtual void Render(const RenderFrame& frame) = 0;
  // Asks the renderer to keep the pixels of the next frame it draws (reading them back is slow,
  // so it is not done every frame).
  virtual void RequestScreenshot() {}
  // The pixels kept after RequestScreenshot(); nullopt when none were (or the renderer keeps none).
  virtual std::optional<RgbaImage> Screenshot() = 0;
  // Drawable size in pixels (HiDPI: larger than the window's size in points).
  virtual int DrawableWidth() const = 0;
  virtual int DrawableHeight() const = 0;
};

}  // namespace engine
