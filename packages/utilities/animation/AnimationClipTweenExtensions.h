#pragma once
// Plays an animation clip onto a node through a linear tween, forward or backward (popup open
// and close animations).

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace BW::Utilities {

class AnimationClipTweenExtensions {
 public:
  // A linear tween of clip time from `from` to `to` lasting |to - from| seconds, sampling the clip
  // onto `node` at every update. The clip is shared, so it outlives the tween.
  static engine::Tween TweenSample(std::shared_ptr<const engine::AnimationClip> clip, engine::Node& node, float from, float to);
  // From 0 to the clip's length.
  static engine::Tween TweenSample(std::shared_ptr<const engine::AnimationClip> clip, engine::Node& node);
  // From the clip's length back to 0.
  static engine::Tween TweenSampleReverse(std::shared_ptr<const engine::AnimationClip> clip, engine::Node& node);
};

}  // namespace BW::Utilities
