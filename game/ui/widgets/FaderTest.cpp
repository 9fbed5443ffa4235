/*
 * Runs the fader through its default timings in a test scene and checks alpha, scale, input and
 * the active flag at chosen moments. Most tests use a panel with a ready canvas group; one leaves
 * it out to see the fader make its own.
 */
#include "ui/widgets/Fader.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "ui/widgets/WidgetTestSupport.h"

namespace BW::Animations {
namespace {

struct Fixture : Ui::Testing::WidgetScene {
  engine::Node& panel = Panel(*canvasNode, "panel", {0, 0}, {300, 200}).GetNode();
  engine::CanvasGroup& group = panel.AddComponent<engine::CanvasGroup>();
  Fader& fader = panel.AddComponent<Fader>();
};

TEST(FaderTest, ShowFadesInWithABounceAndHideFadesOutAndSwitchesOff) {
  Fixture f;
  f.fader.HideImmediately();
  EXPECT_FALSE(f.panel.ActiveSelf());
  f.fader.Show(0.8f);
  EXPECT_TRUE(f.panel.ActiveSelf());
  EXPECT_TRUE(f.fader.IsShowed());
  EXPECT_TRUE(f.group.interactable && f.group.blocksRaycasts);
  // The whole show takes 0.3 s for the fade and 0.25 s for the return from the bounce.
  f.Advance(0.55);
  EXPECT_FLOAT_EQ(f.group.alpha, 0.8f);
  EXPECT_FLOAT_EQ(f.panel.LocalScale().x, 1);
  f.fader.Hide();
  EXPECT_FALSE(f.group.interactable || f.group.blocksRaycasts);
  // At 0.2 of 0.25 s the panel must still be on; the next 0.05 s finishes the fade and switches it
  // off.
  f.Advance(0.2);
  EXPECT_TRUE(f.panel.ActiveSelf());
  f.Advance(0.05);
  EXPECT_FLOAT_EQ(f.group.alpha, 0);
  EXPECT_FALSE(f.panel.ActiveSelf());
}

TEST(FaderTest, TheShowSequenceReachesTheBounceScaleAtTheEndOfTheFade) {
  Fixture f;
  // A linear ease keeps the sequence in step with the clock, so the fade ends, and the bounce
  // peaks, at exactly 0.3 s.
  f.fader.ease = engine::Ease::Linear;
  f.group.alpha = 0;
  f.fader.Show();
  f.Advance(0.3);
  EXPECT_FLOAT_EQ(f.group.alpha, 1);
  EXPECT_FLOAT_EQ(f.panel.LocalScale().x, 1.2f);
  f.Advance(0.25);
  EXPECT_FLOAT_EQ(f.panel.LocalScale().x, 1);
}

TEST(FaderTest, AShowAfterAHalfHideFadesUpFromThereAndStaysOn) {
  Fixture f;
  f.fader.withShowScale = false;
  f.fader.ShowImmediately();
  f.fader.Hide();
  // The hide takes 0.25 s, so this stops it with the alpha strictly between 0 and 1.
  f.Advance(0.15);
  const float halfway = f.group.alpha;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  f.fader.Show();
  f.Advance(0.05);
  EXPECT_GT(f.group.alpha, halfway);
  // Long enough for the show to finish and for the replaced hide to have ended too, had it still
  // been running.
  f.Advance(0.5);
  EXPECT_FLOAT_EQ(f.group.alpha, 1);
  EXPECT_TRUE(f.panel.ActiveSelf());
}

TEST(FaderTest, WithoutAGroupItFadesOneOfItsOwn) {
  Ui::Testing::WidgetScene ui;
  engine::Node& panel = ui.Panel(*ui.canvasNode, "panel", {0, 0}, {300, 200}).GetNode();
  auto& fader = panel.AddComponent<Fader>();
  // Hide switches input off through Group(), which adds the missing canvas group and stores it in
  // the field.
  fader.Hide();
  ui.Advance(0.25);
  ASSERT_EQ(fader.canvasGroup, panel.GetComponent<engine::CanvasGroup>());
  EXPECT_FLOAT_EQ(fader.canvasGroup->alpha, 0);
}

TEST(FaderTest, ImmediateFormsLeaveTheScale) {
  Fixture f;
  // A scale of 2 is neither the bounce value nor the resting 1, so any change to it would be
  // noticed.
  f.panel.SetLocalScale(glm::vec3(2));
  f.fader.ShowImmediately(0.5f, false);
  EXPECT_FLOAT_EQ(f.group.alpha, 0.5f);
  EXPECT_FALSE(f.group.interactable);
  EXPECT_TRUE(f.fader.IsShowed());
  f.fader.HideImmediately();
  EXPECT_FALSE(f.fader.IsShowed());
  EXPECT_FALSE(f.panel.ActiveSelf());
  EXPECT_EQ(f.panel.LocalScale(), glm::vec3(2));
}

}  // namespace
}  // namespace BW::Animations
