#pragma once
// What the program shows until the game screen exists: a lit ball rolling round a floor with a
// trail, sparks at each corner, and a UI panel with text. It exercises every piece of the engine's
// drawing so a broken backend shows at a glance.

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Scene.h"

namespace demo {

class DemoScene {
 public:
  // Builds the demo into `scene`; `audio` may be null (no sounds).
  DemoScene(engine::Scene& scene, std::shared_ptr<engine::AudioSystem> audio);

  // The frame: the scene's meshes, trails and particles, then the panel.
  void BuildFrame(engine::RenderFrame& frame, int widthPx, int heightPx);
  int CornersReached() const;

 private:
  engine::Scene& scene_;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace demo
