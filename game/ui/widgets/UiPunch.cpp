/*
 * Starts the shared swell tween; UiPunch::Play picks the node and keeps the handle, so that a
 * repeated play finishes the previous swell first.
 */
#include "ui/widgets/UiPunch.h"

#include "engine/tween/Tweens.h"

namespace BW::Ui::Vfx {

engine::Tween PunchScale(engine::Tween& running, engine::Node& node, float duration, float factor, engine::Node& link) {
  if (running.IsActive()) running.Complete();
  running = engine::DoPunchScale(node, glm::vec3(factor), duration, 0, 0);
  running.SetLink(link);
  return running;
}

void UiPunch::Play() {
  // WasSet separates a target that has gone from one never given; only the latter falls back to
  // this node.
  if (target.WasSet() && !target) return;  // its node is gone
  engine::Node* node = target ? target.Get() : &GetNode();
  PunchScale(tween_, *node, settings.Duration, settings.PunchFactor, GetNode());
}

}  // namespace BW::Ui::Vfx
