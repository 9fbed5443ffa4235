/*
 * Turns a feedback type into sound and haptic calls. The token overload does the dispatch; the
 * owner and duration overloads build a token and go through it. A library row, once found, settles
 * the matter, and the built-in switch is reached just for types without one.
 */
#include "screen/feedback/FeedbackService.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/NodeLifetime.h"
#include "utilities/logging/DevLog.h"

namespace BW::Screen {

FeedbackService::FeedbackService(std::shared_ptr<ISoundService> sound, std::shared_ptr<IVibrationService> vibration,
                                 std::shared_ptr<const FeedbackLibrary> library,
                                 std::shared_ptr<const sdk::haptics::HapticController> haptics,
                                 std::shared_ptr<engine::IRandom> random)
    : sound_(std::move(sound)),
      vibration_(std::move(vibration)),
      library_(std::move(library)),
      haptics_(std::move(haptics)),
      random_(std::move(random)) {}

void FeedbackService::Feedback(FeedbackType type, engine::CancellationToken token) {
  // Checked before the lookup, so a library row for either type has no effect.
  if (type == FeedbackType::None || type == FeedbackType::ObsoleteDefault) return;
  if (auto row = library_->Get(type)) {
    if (row->SoundId != SoundId::None) sound_->PlaySoundById(row->SoundId, token);
    if (row->HapticPattern != HapticPreset::None) vibration_->Vibrate(row->HapticPattern);
    // Leaves even when the row is silent, so None in both fields mutes a type without an error.
    return;
  }
  switch (type) {
    case FeedbackType::ButtonTap:
      sound_->PlaySoundById(SoundId::V2UITap, token);
      ButtonClickInvariantFeedback();
      return;
    case FeedbackType::ToggleTap:
      sound_->PlaySoundById(SoundId::V2ToggleTap, token);
      ButtonClickInvariantFeedback();
      return;
    case FeedbackType::BallHit: {
      vibration_->Vibrate(HapticPreset::LightImpact);
      const int count = static_cast<int>(ballHitSounds_.size());
      if (count == 0) return;
      int index = random_->Range(0, count);
      // Steps past a repeat: with three sounds and 2 played last, a pick of 2 becomes (2 + 1) % 3
      // = 0. With one sound, (0 + 1) % 1 is 0 again, so it still plays.
      if (index == previousBallHit_) index = (index + 1) % count;
      previousBallHit_ = index;
      sound_->PlayCustom(ballHitSounds_[static_cast<std::size_t>(index)], token);
      return;
    }
    default:
      Utilities::DevLog::Error(Utilities::AppLogCategory::Feedback,
                               fmt::format("Don't find any feedback for {0} placement.", Utilities::EnumName(type)));
  }
}

void FeedbackService::Feedback(FeedbackType type, engine::Node& owner) {
  Feedback(type, engine::GetCancellationTokenOnDestroy(owner));
}

void FeedbackService::Feedback(FeedbackType type, float duration) {
  engine::CancellationTokenSource source;
  // Cuts the time to whole milliseconds: 0.4f widens to slightly more than 0.4, and the floor
  // brings it back to 0.400 s.
  source.CancelAfter(std::floor(static_cast<double>(duration) * 1000.0) / 1000.0);
  Feedback(type, source.Token());
  // Comes on top of whatever the dispatch played, whether or not the library has a row for the
  // move.
  if (type == FeedbackType::BallMove && haptics_->DeviceMeetsAdvancedRequirements())
    vibration_->VibrateConstant(BALL_MOVE_VIBRO_AMPLITUDE, BALL_MOVE_VIBRO_FREQUENCY, duration);
}

void FeedbackService::ButtonClickInvariantFeedback() { vibration_->Vibrate(HapticPreset::Selection); }

void FeedbackService::SetBallHitSounds(std::vector<Sound> sounds) { ballHitSounds_ = std::move(sounds); }

}  // namespace BW::Screen
