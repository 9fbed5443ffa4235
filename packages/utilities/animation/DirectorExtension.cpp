/*
 * Restarts timelines, times a callback to their duration and binds nodes to named outputs.
 */
#include "utilities/animation/DirectorExtension.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace BW::Utilities {

void DirectorExtension::PlayStart(engine::TimelineDirector& director, std::shared_ptr<const engine::TimelineAsset> clip) {
  director.Pause();
  director.SetTime(0);
  director.Play(std::move(clip));
}

void DirectorExtension::Play(engine::TimelineDirector& director, std::function<void()> onPassClipDuration) {
  director.Play();
  // This timer runs apart from the director: the duration is read once, here, so a later pause
  // does not delay the callback. The link to the node is what cancels it.
  engine::DelayedCall(
      director.Duration(),
      [callback = std::move(onPassClipDuration)] {
        if (callback) callback();
      },
      engine::Clock::Unscaled)
      .SetLink(director.GetNode());
}

void DirectorExtension::UpdateBinding(engine::TimelineDirector& director, std::string_view trackName, engine::Node* objectToBind) {
  const auto& outputs = director.Outputs();
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].streamName == trackName) {
      director.SetGenericBinding(i, objectToBind);
      // Later outputs of the same name keep their binding.
      return;
    }
  }
}

}  // namespace BW::Utilities
