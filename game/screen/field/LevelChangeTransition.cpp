/*
 * Moves the view from one level to the next and bumps the camera when a ball starts to slide. With
 * an old level present, StartTransition puts the new field off to the right, then runs the fields
 * and the camera over the same delay and duration so that they arrive together. The end of the new
 * field's move drives the rest: the old level is ended, the caller is told, and the new trails
 * emit again.
 */
#include "screen/field/LevelChangeTransition.h"

#include <glm/glm.hpp>

#include "engine/tween/Tweens.h"
#include "gameplay/BallModel.h"

namespace BW::Screen {

std::map<engine::TrailRenderer*, bool> StopTrailsEmitting(engine::Node& root) {
  std::map<engine::TrailRenderer*, bool> trails;
  for (engine::TrailRenderer* trail : root.GetComponentsInChildren<engine::TrailRenderer>()) {
    // The state must be read before the trail is stopped, or each one would be recorded as off and
    // stay off after the restore.
    trails[trail] = trail->Emitting();
    trail->SetEmitting(false);
  }
  return trails;
}

// The map holds plain pointers, so its trails must still exist when this runs.
void RestoreTrailsEmitting(const std::map<engine::TrailRenderer*, bool>& trails) {
  for (const auto& [trail, emitting] : trails) {
    if (emitting) trail->Clear();
    trail->SetEmitting(emitting);
  }
}

LevelChangeTransition::LevelChangeTransition(GameCamera& camera, std::optional<LevelContext> from, LevelContext to,
                                             std::function<void()> feedback, LevelChangeTransitionConfig config,
                                             float extraBackgroundSizeX)
    : camera_(camera.GetRef<GameCamera>()),
      from_(std::move(from)),
      to_(std::move(to)),
      feedback_(std::move(feedback)),
      config_(config),
      extraBackgroundSizeX_(extraBackgroundSizeX) {}

float LevelChangeTransition::FieldDistance() const {
  const int oldWidth = from_ ? from_->LevelWidth : 0;
  // Two fields side by side touch when their centres are half of both widths apart; the extra
  // background is added to that. Widths 5 and 7 with 50 extra give 6 + 50 = 56.
  return static_cast<float>(oldWidth + to_.LevelWidth) * 0.5f + extraBackgroundSizeX_;
}

void LevelChangeTransition::StartTransition(GridVector levelSize, std::function<void()> completeCallback) {
  GameCamera* camera = camera_.Get();
  engine::Node* newField = to_.Field.Get();
  engine::Node* oldField = from_ ? from_->Field.Get() : nullptr;
  if (!camera) return;
  // Nothing can slide without an old level or a new field, so the camera is framed at once and the
  // callback runs before this returns.
  if (!from_ || !newField) {
    camera->SetLevelSize(levelSize);
    if (completeCallback) completeCallback();
    return;
  }
  const GameCamera::State target = camera->CalculateCameraState(levelSize);
  // Read before the field is moved aside, as this is the place the slide must bring it back to.
  const glm::vec3 resting = newField->Position();
  const float distance = FieldDistance();

  if (oldField) StopTrailsEmitting(*oldField);  // the old field's trails never come back
  auto newTrails = StopTrailsEmitting(*newField);

  // Set at once and not by the delayed move, so the new field does not show over the old one
  // during the delay.
  newField->SetPosition(resting + glm::vec3(distance, 0, 0));
  const double duration = config_.TransitionDuration, delay = config_.TransitionDelay;
  engine::DoMove(*newField, resting, duration)
      .SetEase(engine::Ease::InOutQuad)
      .SetDelay(delay)
      .OnComplete([dispose = from_->Dispose, completeCallback, newTrails] {
        // The closure owns copies and does not use the transition object. Trails are restored
        // last, when the field is at rest, so the slide itself leaves no streak.
        if (dispose) dispose();
        if (completeCallback) completeCallback();
        RestoreTrailsEmitting(newTrails);
      });
  if (oldField)
    engine::DoMove(*oldField, oldField->Position() - glm::vec3(distance, 0, 0), duration)
        .SetEase(engine::Ease::InOutQuad)
        .SetDelay(delay);

  engine::Sequence rig = camera->StartBaseAnimation();
  rig.AppendInterval(delay);
  // The move starts after the interval and the size change is joined to it, so both run side by
  // side.
  rig.Append(engine::DoMove(camera->BaseTransform(), target.Position, duration));
  rig.Join(camera->DoOrthographicSize(target.OrthographicSize, duration));

  if (feedback_) engine::DelayedCall(config_.FeedbackDelay, feedback_).SetLink(*newField);
}

GameCameraFeedback::GameCameraFeedback(GameCamera& camera, Gameplay::IGameModel& model)
    : camera_(camera.GetRef<GameCamera>()) {
  // BallAdded reports only balls added from now on, so those already in the model are followed
  // here.
  for (const auto& ball : model.Balls()) Follow(*ball);
  connections_ += model.BallAdded.Connect([this](Gameplay::BallModel& ball) { Follow(ball); });
}

void GameCameraFeedback::Follow(Gameplay::BallModel& ball) {
  connections_ += ball.MoveTriggered.Connect([this](GridVector from, GridVector to) {
    GameCamera* camera = camera_.Get();
    if (!camera) return;
    const glm::vec2 d(static_cast<float>(to.x - from.x), static_cast<float>(to.y - from.y));
    const float length = glm::length(d);
    // Only the direction counts, not the length: a slide from (1, 1) to (4, 1) gives (3, 0) / 3 =
    // (1, 0). A move of no length gives a zero bump and avoids the division by zero.
    camera->Bump(length > 0.00001f ? glm::vec3(d.x / length, d.y / length, 0) : glm::vec3(0));
  });
}

}  // namespace BW::Screen
