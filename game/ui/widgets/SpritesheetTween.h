#pragma once
// A step of a tween timeline that flips pictures on an image at a frame rate: frame i of the
// sprites shows as the step's value passes i, over count / fps seconds. Added to a timeline with
// timeline.Add<SpritesheetTween>().

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/tween/TweenTimeline.h"

namespace engine {
class Image;
}

namespace BW::Ui {

class SpritesheetTween final : public engine::ITweenTimelineItem {
 public:
  std::string id;
  double delay = 0;
  engine::Ref<engine::Image> target;
  std::vector<std::string> sprites;
  int fps = 24;

  // The tween made last, while it lives, unless regenerateIfExists; otherwise a new one (the old one
  // killed without completing), with this step's delay, playing or paused. An empty handle when
  // there is no picture to show or no frame rate (logged).
  engine::Tween CreateTween(bool regenerateIfExists, bool andPlay);
  const engine::Tween& CurrentTween() const { return tween_; }

  // As a timeline step: the timeline places it at its delay.
  engine::Tween CreateTween() override;
  double Delay() const override { return delay; }
  void SetDelay(double seconds) { delay = seconds; }
  // count / fps seconds; 1 without pictures.
  double Duration() const override;
  int Loops() const override { return 0; }
  const std::string& Label() const override;
  bool IsActive() const override { return true; }
  bool IsValid() const { return true; }
  bool IsFrom() const { return false; }
  std::vector<engine::Image*> Targets() const { return {target.Get()}; }

 private:
  engine::Tween Make(bool regenerateIfExists, bool andPlay, double ownDelay);

  engine::Tween tween_;
  mutable std::string label_;
};

}  // namespace BW::Ui
