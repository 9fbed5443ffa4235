#pragma once
// Every reaction the player hears or feels is asked for by naming a FeedbackType here; the service
// turns it into a sound and a haptic effect.

#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/scene/Node.h"
#include "screen/feedback/FeedbackType.h"
#include "screen/sound/Sound.h"

namespace BW::Screen {

class IFeedbackService {
 public:
  virtual ~IFeedbackService() = default;
  // The token reaches the sound: cancelling it fades the sound out if it still plays.
  virtual void Feedback(FeedbackType type, engine::CancellationToken token = {}) = 0;
  // The sound stops with the node.
  virtual void Feedback(FeedbackType type, engine::Node& owner) = 0;
  // The sound stops after `duration` seconds (whole milliseconds); a ball move also vibrates that long
  // on devices with advanced haptics.
  virtual void Feedback(FeedbackType type, float duration) = 0;
  // The feel of a tap, without a sound.
  virtual void ButtonClickInvariantFeedback() = 0;
  // The current ball skin's hit sounds; one of them plays on every ball hit.
  virtual void SetBallHitSounds(std::vector<Sound> sounds) = 0;
};

}  // namespace BW::Screen
