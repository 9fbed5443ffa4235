#pragma once
// What the program shows until the game screen exists: a lit ball rolling round a floor with a
// trail, sparks at each corner, and a UI canvas with a panel of text, a progress bar, a button that
// opens the debug options, and coins that fly to a counter. It exercises every piece of the
// engine's drawing so a broken backend shows at a glance.

#include <functional>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"

namespace demo {

class DemoScene {
 public:
  // Builds the demo into `scene`; `audio` may be null (no sounds). The button calls `onButton`.
  DemoScene(engine::Scene& scene, std::shared_ptr<engine::AudioSystem> audio, std::function<void()> onButton);

  int CornersReached() const;
  int CoinsCollected() const;

  struct State;  // what the demo's views share

 private:
  engine::Scene& scene_;
  std::shared_ptr<State> state_;
};

}  // namespace demo
