#include "ui/widgets/SpritesheetTween.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace BW::Ui {

double SpritesheetTween::Duration() const {
  if (sprites.empty()) return 1;
  return fps > 0 ? static_cast<double>(sprites.size()) / fps : 0;
}

const std::string& SpritesheetTween::Label() const {
  if (!id.empty()) label_ = id;
  else if (!target) label_ = "Invalid target";
  else label_ = target->GetNode().Name() + ".Spritesheet";
  return label_;
}

engine::Tween SpritesheetTween::CreateTween(bool regenerateIfExists, bool andPlay) {
  return Make(regenerateIfExists, andPlay, delay);
}

engine::Tween SpritesheetTween::CreateTween() {
  // The timeline already waits for the step's delay before it reaches the tween.
  return Make(true, true, 0);
}

engine::Tween SpritesheetTween::Make(bool regenerateIfExists, bool andPlay, double ownDelay) {
  if (tween_.IsActive()) {
    if (!regenerateIfExists) return tween_;
    tween_.Kill();
  }
  tween_ = {};
  // Nothing to flip, or no rate to flip at: a frame index would divide by zero.
  if (sprites.empty() || fps <= 0) {
    engine::LogError("Spritesheet " + Label() + (sprites.empty() ? " has no pictures" : " has no frame rate"));
    return {};
  }
  const int count = static_cast<int>(sprites.size());
  auto shown = std::make_shared<int>(-1);
  engine::Ref<engine::Image> image = target;
  const std::vector<std::string> frames = sprites;
  tween_ = engine::Virtual<int>(0, count - 1, static_cast<double>(count) / fps, [image, frames, shown](const int& i) {
    if (i == *shown) return;
    *shown = i;
    if (engine::Image* picture = image.Get()) picture->sprite = frames[static_cast<std::size_t>(i % static_cast<int>(frames.size()))];
  });
  // Frames come at an even rate, whatever the tweens' default ease.
  tween_.SetEase(engine::Ease::Linear).SetDelay(ownDelay).SetTarget(target.Get());
  if (engine::Image* picture = target.Get()) tween_.SetLink(picture->GetNode());
  if (!andPlay) tween_.Pause();
  return tween_;
}

}  // namespace BW::Ui
