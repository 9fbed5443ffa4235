#pragma once
// Turns the UI canvases into draw commands, in the order the player sees them: canvases (each
// sorting layer) from the lowest sorting order up, ties in the order they were enabled, and within
// a canvas the hierarchy order (later siblings on top), the same order the event system raycasts in
// reverse. Graphics culled by a scroll view, inactive ones and fully transparent ones are skipped.
//
// Images become rects (shapes, fills, two-colour gradients, texture offset and scale), texts become
// text commands; sizes in canvas units are scaled to pixels by the graphic's world scale. Particle
// emitters under a canvas are drawn here too, one quad per particle, in screen pixels.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderFrame.h"

namespace engine {

class UiCollector {
 public:
  // Resolves an image's sprite name to a texture; nullptr (or no resolver) draws the plain shape.
  using SpriteResolver = std::function<std::shared_ptr<Texture>(const std::string& sprite)>;

  // Appends the commands of every active canvas to `frame.ui`.
  static void Collect(RenderFrame& frame, const SpriteResolver& sprites = nullptr);
};

}  // namespace engine
