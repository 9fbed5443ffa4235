/*
 * Places the camera so that a level fits the view between the HUD margins, and drives the bump
 * effect on the parent node. CalculateCameraState turns the level size, margins, inset and
 * projection into a position and an orthographic size, and SetLevelSize applies them. The margin
 * and inset setters store their value and frame the remembered level again; ApplyProjection sets
 * mode and tilt before doing the same. BuildGameCameraRig creates the pair of nodes this needs,
 * the bump's node above the camera's.
 */
#include "screen/field/GameCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "remote/IRemoteConfigService.h"

namespace BW::Screen {

GameCamera::GameCamera(GameCameraConfig config, std::shared_ptr<Remote::IRemoteConfigService> remoteConfig)
    : config_(config), remote_(std::move(remoteConfig)), bump_(config.Bump) {}

engine::Camera& GameCamera::Camera() {
  auto* camera = GetComponent<engine::SceneCamera>();
  // Created on first use, so framing also works on a node that was given no camera component.
  if (!camera) camera = &GetNode().AddComponent<engine::SceneCamera>();
  return camera->GetCamera();
}

bool GameCamera::BumpEnabled() const { return remote_ && remote_->GetRemoteValues().CameraBumpEnabled(); }

GameCamera::State GameCamera::CalculateCameraState(GridVector levelSize) {
  // Done before framing, because a parent still rolled by the spring would distort the local
  // placement behind the world position set afterwards.
  bump_.Reset(EffectTransform());
  levelSize_ = levelSize;
  const engine::Camera& camera = Camera();
  // tV and tH are the tangents of half the vertical and horizontal view angles. At 40 degrees and
  // an aspect of 0.5 they are about 0.364 and 0.182, so a level 10 wide needs a distance of 5 /
  // 0.182, about 27.5, if the configured minimum is no larger.
  const float tV = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  const float tH = std::tan(std::atan(camera.Aspect() * tV));
  const float dW = std::max(config_.MinLevelDimension, static_cast<float>(levelSize.x)) * 0.5f / tH;
  // HUD margins that leave (almost) nothing free would send the camera to infinity.
  const float free = std::max(1 - topMargin_ - bottomMargin_, 0.05f);
  // Dividing by the free share treats the level as taller: margins of 0.1 and 0.1 leave 0.8, so a
  // height of 10 is framed as 12.5.
  const float dH = std::max(config_.MinLevelDimension, static_cast<float>(levelSize.y)) / free * 0.5f / tV;
  // The larger distance satisfies both width and height.
  const float dist = std::max(dW, dH);
  // In perspective the second term centres the level in the band between the margins.
  const float z = perspective_ ? config_.OffsetZMultiplier * dist + (bottomMargin_ - topMargin_) * 0.5f * (2 * dist * tV)
                               : config_.OrthographicOffsetMultiplierZ * dist;
  // Distance does not change the apparent size in an orthographic view, so this value has to carry
  // the fit and grows in step with dist.
  const float orthographicSize = config_.OrthographicSizeMultiplier * dist;
  glm::vec3 position{0, dist, -z};
  if (bottomInset_ != 0) {
    // The camera slides down its own up axis by the band's height at the level's depth, so the
    // level rises on screen by that band.
    const float angle = perspective_ ? config_.PerspectiveAngle : config_.OrthographicAngle;
    // Takes the configured angle rather than the node's rotation, so the result does not depend on
    // the tilt already being applied.
    const glm::quat rotation = engine::EulerDegrees(angle, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    // In perspective the band is measured at the depth of the floor's centre (the floor lies at -1).
    const float depth = std::abs(glm::dot(rotation * glm::vec3(0, 0, 1), position - glm::vec3(0, -1, 0)));
    // The world height the screen covers. Orthographic size is half of it: size 10 covers 20
    // units, and an inset of 0.1 then moves the camera by 2.
    const float screenHeight = perspective_ ? 2 * depth * tV : 2 * orthographicSize;
    position -= up * (bottomInset_ * screenHeight);
  }
  return {position, orthographicSize};
}

void GameCamera::SetLevelSize(GridVector levelSize) {
  const State state = CalculateCameraState(levelSize);
  GetNode().SetPosition(state.Position);
  Camera().SetOrthographicSize(state.OrthographicSize);
}

void GameCamera::SetUiMargins(float top, float bottom) {
  topMargin_ = top;
  bottomMargin_ = bottom;
  SetLevelSize(levelSize_);
}

void GameCamera::SetBottomInset(float fraction) {
  bottomInset_ = fraction;
  SetLevelSize(levelSize_);
}

void GameCamera::SetPerspectiveCamera(bool perspective) {
  perspective_ = perspective;
  // While inactive only the flag changes; OnEnable applies it later.
  if (IsActiveAndEnabled()) ApplyProjection();
}

void GameCamera::ApplyProjection() {
  Camera().SetOrthographic(!perspective_);
  GetNode().SetRotation(engine::EulerDegrees(perspective_ ? config_.PerspectiveAngle : config_.OrthographicAngle, 0, 0));
  SetLevelSize(levelSize_);
}

void GameCamera::Bump(glm::vec3 direction) {
  if (BumpEnabled()) bump_.Bump(direction);
}

void GameCamera::OnEnable() {
  ApplyProjection();
  // The connection is held in a member and replaced by an empty one in OnDisable, so the callback,
  // which captures this, does not run while the component is disabled.
  if (remote_)
    remoteUpdated_ = remote_->Updated.Connect([this] {
      // Once the switch is off, Update no longer moves the spring, so a view caught in mid-swing
      // would stay tilted without this reset.
      if (!BumpEnabled()) bump_.Reset(EffectTransform());
    });
}

void GameCamera::OnDisable() { remoteUpdated_ = {}; }

void GameCamera::Update(const engine::FrameTime& time) {
  if (BumpEnabled()) bump_.Update(static_cast<float>(time.deltaTime), EffectTransform());
}

engine::Sequence GameCamera::StartBaseAnimation() {
  // Completing rather than just stopping the old sequence puts its targets at their end values
  // before a new one begins.
  if (baseSequence_.IsActive()) baseSequence_.Kill(true);
  baseSequence_ = engine::CreateSequence();
  baseSequence_.SetLink(GetNode());
  return baseSequence_;
}

engine::Tween GameCamera::DoOrthographicSize(float to, double duration) {
  // The callbacks hold a reference that they test on each call, because the tween may run after
  // the component is gone; the getter then yields 0 and the setter does nothing.
  engine::Ref<GameCamera> self = GetRef<GameCamera>();
  auto tween = engine::To<float>([self] { return self ? self->Camera().OrthographicSize() : 0.0f; },
                                 [self](const float& size) {
                                   if (self) self->Camera().SetOrthographicSize(size);
                                 },
                                 to, duration);
  tween.SetLink(GetNode()).SetTarget(&GetNode());
  return tween;
}

void GameCamera::TranslateCamera(glm::vec3 position, float orthographicSize, double duration, engine::Ease ease) {
  // Two separate tweens with equal duration and ease keep position and size in step. Neither joins
  // baseSequence_, so StartBaseAnimation does not end them.
  engine::DoMove(GetNode(), position, duration).SetEase(ease);
  DoOrthographicSize(orthographicSize, duration).SetEase(ease);
}

void CameraAutoFarPlane::LateUpdate(const engine::FrameTime&) {
  auto* sceneCamera = GetComponent<engine::SceneCamera>();
  if (!sceneCamera) return;
  engine::Camera& camera = sceneCamera->GetCamera();
  // Running in LateUpdate lets it see movement made in this frame's Update. The distance is
  // measured from the world origin: a camera 30 units away with the default extra of 10 gets a far
  // plane at 40.
  camera.SetClipPlanes(camera.NearClip(), glm::length(GetNode().Position()) + extraFarPlane_);
}

GameCamera& BuildGameCameraRig(engine::Scene& scene, const GameCameraConfig& config,
                               std::shared_ptr<Remote::IRemoteConfigService> remoteConfig, int widthPx, int heightPx) {
  engine::Node& rig = scene.CreateNode("Camera Rig");
  engine::Node& node = scene.CreateNode("Main Camera", &rig);
  engine::Camera& camera = node.AddComponent<engine::SceneCamera>().GetCamera();
  // The view angle and viewport are set before GameCamera is added, since framing reads both and
  // can run as soon as that component is enabled.
  camera.SetFieldOfView(kGameCameraFieldOfView);
  camera.SetViewport(widthPx, heightPx);
  camera.SetClipPlanes(0.3f, 100);
  node.AddComponent<CameraAutoFarPlane>();
  return node.AddComponent<GameCamera>(config, std::move(remoteConfig));
}

}  // namespace BW::Screen
