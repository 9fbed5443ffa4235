#pragma once
// Level changes on the camera: the first level of a run is framed at once; every later one slides
// in from the side while the old field slides out and the camera moves to the new framing. The old
// level is ended only when the slide is over, so its field stays on screen until then.

#include <functional>
#include <map>
#include <optional>

#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/IGameModel.h"
#include "screen/field/GameCamera.h"

namespace BW::Screen {

// Records which trails of a field were emitting and stops them; Restore clears each one that was
// emitting before it lets it emit again, so no streak joins a ball's old and new places.
std::map<engine::TrailRenderer*, bool> StopTrailsEmitting(engine::Node& root);
void RestoreTrailsEmitting(const std::map<engine::TrailRenderer*, bool>& trails);

// One level's side of a change: its field's root node, its width and how it is ended.
struct LevelContext {
  engine::Ref<engine::Node> Field;
  int LevelWidth = 0;
  std::function<void()> Dispose;  // ends the level; its field goes with it
};

class LevelChangeTransition {
 public:
  // `from` is none for the first level of a run. `feedback` plays the level-transition feedback.
  LevelChangeTransition(GameCamera& camera, std::optional<LevelContext> from, LevelContext to,
                        std::function<void()> feedback, LevelChangeTransitionConfig config,
                        float extraBackgroundSizeX);

  void StartTransition(GridVector levelSize, std::function<void()> completeCallback);
  // The distance the fields travel: wide enough that neither field nor background overlap.
  float FieldDistance() const;

 private:
  engine::Ref<GameCamera> camera_;
  std::optional<LevelContext> from_;
  LevelContext to_;
  std::function<void()> feedback_;
  LevelChangeTransitionConfig config_;
  float extraBackgroundSizeX_;
};

// Turns each slide start of a level's balls into a bump of the camera, for as long as it lives or
// until Dispose.
class GameCameraFeedback {
 public:
  GameCameraFeedback(GameCamera& camera, Gameplay::IGameModel& model);
  void Dispose() { connections_ = {}; }

 private:
  void Follow(Gameplay::BallModel& ball);

  engine::Ref<GameCamera> camera_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Screen
