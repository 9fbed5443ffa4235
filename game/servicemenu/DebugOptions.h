#pragma once
// The debug panel's options: a few gameplay, feel and test switches. One instance exists from the
// start of every run, with the defaults below, whether or not the service menu is on. Values are
// plain and unpersisted; every reader reads them again at its next use (a slide, a button rise), so
// a change takes effect from then on. Main thread only.

#include <functional>
#include <memory>

namespace BW::ServiceMenu {

class DebugOptions {
 public:
  // The run's shared instance; created with the defaults on first use.
  static std::shared_ptr<DebugOptions> Current();
  // Replaces the shared instance (nullptr makes the next Current() create a fresh one).
  static void SetCurrent(std::shared_ptr<DebugOptions> options);

  // "Movement": slide speed at the start of a slide, cells per second.
  float BallStartVelocity() const { return ballStartVelocity_; }
  void SetBallStartVelocity(float value) { ballStartVelocity_ = value; }
  // "Movement": slide acceleration, cells per second squared.
  float BallAcceleration() const { return ballAcceleration_; }
  void SetBallAcceleration(float value) { ballAcceleration_ = value; }
  // "Gameplay": the safe's debug taps work only while true.
  bool SafeDebugMode() const { return safeDebugMode_; }
  void SetSafeDebugMode(bool value) { safeDebugMode_ = value; }
  // "Camera": the scene far-plane component's extra distance; 0 and ignored without one.
  float CameraDistance() const;
  void SetCameraDistance(float value);
  // "Gameplay": seconds a raised button tile stays up before it drops.
  float ButtonTileActiveTime() const { return buttonTileActiveTime_; }
  void SetButtonTileActiveTime(float value) { buttonTileActiveTime_ = value; }
  // "Feedbacks": the haptics preset HapticPresetPlay plays.
  int HapticPresetType() const { return hapticPresetType_; }
  void SetHapticPresetType(int value) { hapticPresetType_ = value; }
  // "View": the ball's impact shine plays only while true.
  bool BallShine() const { return ballShine_; }
  void SetBallShine(bool value) { ballShine_ = value; }

  // "Feedbacks" action: plays HapticPresetType through the haptics player, when one is attached.
  void HapticPresetPlay() const;

  // The scene side attaches these; without them the camera distance reads 0 and the haptics
  // button does nothing.
  struct CameraDistanceAccess {
    std::function<float()> get;
    std::function<void(float)> set;
  };
  void AttachCameraDistance(CameraDistanceAccess access) { cameraDistance_ = std::move(access); }
  void AttachHapticPlayer(std::function<void(int preset)> player) { hapticPlayer_ = std::move(player); }

 private:
  float ballStartVelocity_ = 37.0f;
  float ballAcceleration_ = 65.0f;
  bool safeDebugMode_ = false;
  float buttonTileActiveTime_ = 3.0f;
  int hapticPresetType_ = 0;
  bool ballShine_ = true;
  CameraDistanceAccess cameraDistance_;
  std::function<void(int)> hapticPlayer_;
};

}  // namespace BW::ServiceMenu
