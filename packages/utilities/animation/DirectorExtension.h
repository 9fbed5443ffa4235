#pragma once
// Starting timelines and binding their outputs.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/anim/TimelineDirector.h"

namespace BW::Utilities {

class DirectorExtension {
 public:
  // Pauses, rewinds to 0 and plays `clip` from the start (restarts one already playing).
  static void PlayStart(engine::TimelineDirector& director, std::shared_ptr<const engine::TimelineAsset> clip);
  // Plays the current asset and calls onPassClipDuration once its duration has passed on the
  // unscaled clock, unless the director's node has been destroyed by then.
  static void Play(engine::TimelineDirector& director, std::function<void()> onPassClipDuration);
  // Binds the first output whose stream name is exactly `trackName` to `objectToBind`.
  static void UpdateBinding(engine::TimelineDirector& director, std::string_view trackName, engine::Node* objectToBind);
};

}  // namespace BW::Utilities
