/*
 * Checks the shared instance and its defaults, then the camera and haptics calls before and after
 * their callbacks are attached.
 */
#include "servicemenu/DebugOptions.h"

#include <gtest/gtest.h>

namespace BW::ServiceMenu {
namespace {

TEST(DebugOptions, CurrentIsSharedAndCameraDistanceNeedsTheSceneComponent) {
  // Drops an instance left by earlier code in the process, so the defaults are read from a fresh
  // one.
  DebugOptions::SetCurrent(nullptr);
  auto current = DebugOptions::Current();
  EXPECT_EQ(DebugOptions::Current(), current);
  EXPECT_FLOAT_EQ(current->BallStartVelocity(), 37.0f);
  EXPECT_FLOAT_EQ(current->BallAcceleration(), 65.0f);
  EXPECT_FLOAT_EQ(current->ButtonTileActiveTime(), 3.0f);
  EXPECT_TRUE(current->BallShine());

  // A separate instance, because the callbacks attached below capture this test's locals by
  // reference and must not stay in the shared one.
  DebugOptions options;
  options.SetCameraDistance(25.0f);  // no component: ignored
  EXPECT_FLOAT_EQ(options.CameraDistance(), 0.0f);
  float farPlaneExtra = 10.0f;
  options.AttachCameraDistance({[&] { return farPlaneExtra; }, [&](float v) { farPlaneExtra = v; }});
  EXPECT_FLOAT_EQ(options.CameraDistance(), 10.0f);
  options.SetCameraDistance(25.0f);
  EXPECT_FLOAT_EQ(farPlaneExtra, 25.0f);

  // -1 differs from the default preset 0, so an unwanted call would show.
  int played = -1;
  options.HapticPresetPlay();  // no player attached: nothing happens
  options.AttachHapticPlayer([&](int preset) { played = preset; });
  options.SetHapticPresetType(5);
  options.HapticPresetPlay();
  EXPECT_EQ(played, 5);
  DebugOptions::SetCurrent(nullptr);
}

}  // namespace
}  // namespace BW::ServiceMenu
