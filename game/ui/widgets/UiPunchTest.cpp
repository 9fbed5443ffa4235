/*
 * Checks the swell's peak, its return to rest, the choice of target and a restart in mid-swell, on
 * a clock stepped in 0.05 s frames.
 */
#include "ui/widgets/UiPunch.h"

#include <gtest/gtest.h>

#include "ui/widgets/WidgetTestSupport.h"

namespace BW::Ui::Vfx {
namespace {

struct Fixture : Testing::WidgetScene {
  engine::Node& node = scene.CreateNode("badge", canvasNode);
  UiPunch& punch = node.AddComponent<UiPunch>();
};

TEST(UiPunchTest, OneSwellOutAndBack) {
  Fixture f;
  f.punch.Play();
  f.Advance(0.25);
  EXPECT_FLOAT_EQ(f.node.LocalScale().x, 1.3f);
  // 0.4 s in, the scale must still be above 1: the swell returns without swinging below rest.
  f.Advance(0.15);
  EXPECT_GT(f.node.LocalScale().y, 1) << "never past the start on the way back";
  f.Advance(0.1);
  EXPECT_EQ(f.node.LocalScale(), glm::vec3(1));
}

TEST(UiPunchTest, PlayOnStartPunchesItsTargetOnce) {
  Fixture f;
  engine::Node& icon = f.scene.CreateNode("icon", &f.node);
  f.punch.target = &icon;
  f.punch.playOnStart = true;
  // Duration 1 and factor 0.5 put the peak of 1 + 0.5 at 0.5 s.
  f.punch.settings = {1.0f, 0.5f};
  f.Advance(0.5);  // started in the first frame, before that frame's tweens
  EXPECT_FLOAT_EQ(icon.LocalScale().x, 1.5f);
  EXPECT_EQ(f.node.LocalScale(), glm::vec3(1));
}

TEST(UiPunchTest, APunchDuringAPunchComesBackToRest) {
  Fixture f;
  f.punch.Play();
  // Restarts at the peak, where the scale is furthest from rest.
  f.Advance(0.25);
  f.punch.Play();
  f.Advance(0.5);
  EXPECT_EQ(f.node.LocalScale(), glm::vec3(1));
}

}  // namespace
}  // namespace BW::Ui::Vfx
