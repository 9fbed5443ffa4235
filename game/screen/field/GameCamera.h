#pragma once
// Frames the level in play. The component sits on the camera's own node, which is the rig's base:
// its world position is the framed position and its rotation the tilt. Its parent is the effect
// node the bump spring rolls, placed at the level centre, so a bump swings the view about the field.
//
// The camera keeps the last level size and HUD margins, so a margin change or a projection switch
// reframes the current level on its own. Framing always resets the spring.

#include <functional>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Signal.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tweens.h"
#include "gameplay/GridVector.h"
#include "screen/field/CameraBumpAnimator.h"
#include "screen/field/GameCameraConfig.h"

namespace BW::Remote {
class IRemoteConfigService;
}

namespace BW::Screen {

using Gameplay::GridVector;

class GameCamera : public engine::Component {
 public:
  struct State {
    glm::vec3 Position{0};
    float OrthographicSize = 0;
  };

  // `remoteConfig` may be null: then the bump is off.
  GameCamera(GameCameraConfig config, std::shared_ptr<Remote::IRemoteConfigService> remoteConfig);

  const GameCameraConfig& Config() const { return config_; }
  engine::Camera& Camera();
  engine::Node& BaseTransform() const { return GetNode(); }
  // The bump's node: the parent of the camera's node (none: the bump moves nothing).
  engine::Node* EffectTransform() const { return GetNode().Parent(); }
  CameraBumpAnimator& BumpAnimator() { return bump_; }

  // The state for a level of this size; resets the bump and remembers the size.
  State CalculateCameraState(GridVector levelSize);
  // Frames a level at once.
  void SetLevelSize(GridVector levelSize);
  GridVector LevelSize() const { return levelSize_; }
  // Screen fractions the HUD covers above and below the playing area; reframes the level.
  void SetUiMargins(float top, float bottom);
  // Raises the framed level by this fraction of the screen's height (a banner along the bottom
  // takes that band); reframes the level.
  void SetBottomInset(float fraction);
  float BottomInset() const { return bottomInset_; }
  // Follows the game style's choice; orthographic when false.
  void SetPerspectiveCamera(bool perspective);
  bool PerspectiveCamera() const { return perspective_; }

  // The remote switch "camera_bump_enabled", read on every use.
  bool BumpEnabled() const;
  void Bump(glm::vec3 direction);
  void EnableBumpElastic(bool enabled) { bump_.SetElasticEnabled(enabled); }

  // A fresh sequence for the rig, tied to the camera's node; the previous one completes first.
  engine::Sequence StartBaseAnimation();
  // Moves the camera and its orthographic size together (the shop's ball preview).
  void TranslateCamera(glm::vec3 position, float orthographicSize, double duration, engine::Ease ease = engine::kDefaultEase);
  // A tween of the orthographic size, tied to the camera's node.
  engine::Tween DoOrthographicSize(float to, double duration);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update(const engine::FrameTime& time) override;

 private:
  void ApplyProjection();

  GameCameraConfig config_;
  std::shared_ptr<Remote::IRemoteConfigService> remote_;
  CameraBumpAnimator bump_;
  engine::Sequence baseSequence_;
  engine::ScopedConnection remoteUpdated_;
  float topMargin_ = 0;
  float bottomMargin_ = 0;
  float bottomInset_ = 0;
  GridVector levelSize_;
  bool perspective_ = false;
};

// Keeps the far clipping plane beyond the field however far the framing puts the camera.
class CameraAutoFarPlane : public engine::Component {
 public:
  explicit CameraAutoFarPlane(float extraFarPlane = 10) : extraFarPlane_(extraFarPlane) {}

 protected:
  void LateUpdate(const engine::FrameTime& time) override;

 private:
  float extraFarPlane_;
};

// The game scene's camera rig: "Camera Rig" (the bump's node, at the level centre) holding "Main
// Camera" with the camera, the framing and the far-plane keeper. The field of view is narrow
// enough that the orthographic framing, which sits the level a little above the screen's middle,
// keeps a whole level clear of the HUD.
inline constexpr float kGameCameraFieldOfView = 40;
GameCamera& BuildGameCameraRig(engine::Scene& scene, const GameCameraConfig& config,
                               std::shared_ptr<Remote::IRemoteConfigService> remoteConfig, int widthPx, int heightPx);

}  // namespace BW::Screen
