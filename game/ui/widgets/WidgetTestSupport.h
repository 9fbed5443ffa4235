#pragma once
// The widgets' test scene: a headless canvas with its own tween manager on a stepped clock.

#include <cmath>

#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTestSupport.h"

namespace BW::Ui::Testing {

struct WidgetScene : engine::testing::UiTestScene {
  engine::TweenManager tweens{loop};
  static constexpr double kFrame = 0.05;

  // Frames of kFrame until `seconds` more have passed.
  void Advance(double seconds) {
    for (long i = std::lround(seconds / kFrame); i > 0; --i) Step(kFrame);
  }
};

}  // namespace BW::Ui::Testing
