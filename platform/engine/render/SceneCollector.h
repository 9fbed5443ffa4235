#pragma once
// Turns a scene into a RenderFrame: the main camera (highest depth among active ones) sized to the
// drawable, the light, every active mesh renderer, trail and particle emitter, in hierarchy order.
// Particle emitters under a canvas are left to the UI collector, which adds the canvases after.

#include "engine/render/RenderFrame.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneCamera;

class SceneCollector {
 public:
  // Fills `frame` (cleared first) from the scene for a drawable of the given pixel size.
  static void Collect(Scene& scene, RenderFrame& frame, int widthPx, int heightPx);
  // The active camera with the highest depth, or nullptr.
  static SceneCamera* MainCamera(const Scene& scene);
};

}  // namespace engine
