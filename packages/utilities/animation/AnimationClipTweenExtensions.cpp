/*
 * Poses a node from a clip by tweening clip time as a plain float. The whole-clip forms only find
 * the length and pass it on as one end of the span.
 */
#include "utilities/animation/AnimationClipTweenExtensions.h"

#include <cmath>

#include "engine/tween/Tweens.h"

namespace BW::Utilities {

engine::Tween AnimationClipTweenExtensions::TweenSample(std::shared_ptr<const engine::AnimationClip> clip,
                                                        engine::Node& node, float from, float to) {
  engine::Ref<engine::Node> target = node.GetRef();
  // A freed node is skipped rather than written to; the caller links the tween if it wants it dead.
  return engine::VirtualFloat(from, to, std::abs(to - from),
                              [clip, target](const float& t) {
                                if (engine::Node* n = target.Get(); n && clip) clip->Sample(*n, t);
                              })
      .SetEase(engine::Ease::Linear);
}

engine::Tween AnimationClipTweenExtensions::TweenSample(std::shared_ptr<const engine::AnimationClip> clip, engine::Node& node) {
  // Read before the call below moves `clip` away. A null clip gives length 0, and the resulting
  // tween samples nothing.
  const float length = clip ? clip->Length() : 0.0f;
  return TweenSample(std::move(clip), node, 0, length);
}

engine::Tween AnimationClipTweenExtensions::TweenSampleReverse(std::shared_ptr<const engine::AnimationClip> clip,
                                                               engine::Node& node) {
  const float length = clip ? clip->Length() : 0.0f;
  return TweenSample(std::move(clip), node, length, 0);
}

}  // namespace BW::Utilities
