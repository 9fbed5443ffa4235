#pragma once
// Dispatches feedback types to sounds and haptics: the feedback library first, then the built-in
// rules for button taps, toggle taps and ball hits; anything else is reported as missing.

#include <memory>
#include <vector>

#include "engine/random/IRandom.h"
#include "screen/feedback/FeedbackLibrary.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/feedback/IVibrationService.h"
#include "screen/sound/ISoundService.h"
#include "sdk/haptics/HapticController.h"

namespace BW::Screen {

class FeedbackService final : public IFeedbackService {
 public:
  static constexpr float BALL_MOVE_VIBRO_AMPLITUDE = 0.35f;
  static constexpr float BALL_MOVE_VIBRO_FREQUENCY = 0.05f;

  FeedbackService(std::shared_ptr<ISoundService> sound, std::shared_ptr<IVibrationService> vibration,
                  std::shared_ptr<const FeedbackLibrary> library,
                  std::shared_ptr<const sdk::haptics::HapticController> haptics, std::shared_ptr<engine::IRandom> random);

  void Feedback(FeedbackType type, engine::CancellationToken token = {}) override;
  void Feedback(FeedbackType type, engine::Node& owner) override;
  void Feedback(FeedbackType type, float duration) override;
  void ButtonClickInvariantFeedback() override;
  void SetBallHitSounds(std::vector<Sound> sounds) override;

 private:
  std::shared_ptr<ISoundService> sound_;
  std::shared_ptr<IVibrationService> vibration_;
  std::shared_ptr<const FeedbackLibrary> library_;
  std::shared_ptr<const sdk::haptics::HapticController> haptics_;
  std::shared_ptr<engine::IRandom> random_;
  std::vector<Sound> ballHitSounds_;
  int previousBallHit_ = -1;
};

}  // namespace BW::Screen
