/*
 * Checks the press animation by calling its pointer handlers directly, pressing the button for
 * clicks, and advancing the scene's time by fixed amounts. A recording service stands in for the
 * real feedback, so the tests can compare what was played and in which order.
 */
#include "ui/widgets/ButtonClickScaleAnimation.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "screen/ScreenTestSupport.h"
#include "ui/widgets/WidgetTestSupport.h"

namespace BW::Animations {
namespace {

struct Fixture : Ui::Testing::WidgetScene {
  engine::Node& node = Panel(*canvasNode, "button", {0, 0}, {100, 50}).GetNode();
  engine::Button& button = node.AddComponent<engine::Button>();
  std::shared_ptr<Screen::Testing::RecordingFeedback> feedback = std::make_shared<Screen::Testing::RecordingFeedback>();
  engine::PointerEventData event;

  template <class Animation>
  Animation& Add() {
    auto& animation = node.AddComponent<Animation>();
    // The recorder is handed over directly instead of through a container. The click handler looks
    // at the service only when a click comes, so setting it after AddComponent is early enough.
    animation.Construct(feedback);
    return animation;
  }
  float Scale(const engine::Node& n) const { return n.LocalScale().x; }
};

TEST(ButtonClickScaleAnimationTest, PressShrinksAndReleaseGrowsBackFromWhereItGot) {
  struct Case {
    bool interactable;
    double holdFor;
    // Zero means that no exact value is expected, only one strictly between 0.85 and 1.
    float scaleAtRelease;
  };
  const Case cases[] = {
      {true, 0.3, 0.85f},
      {true, 0.15, 0.85f},
      {true, 0.05, 0},  // released mid-way: somewhere between 1 and 0.85
      {false, 0.3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holdFor);
    Fixture f;
    auto& animation = f.Add<ButtonClickScaleAnimation>();
    // A switched-off button must ignore both press and release, so its scale stays 1 throughout.
    f.button.SetInteractable(c.interactable);
    animation.OnPointerDown(f.event);
    f.Advance(c.holdFor);
    const float atRelease = f.Scale(f.node);
    if (c.scaleAtRelease > 0) {
      EXPECT_FLOAT_EQ(atRelease, c.scaleAtRelease);
    } else {
      EXPECT_LT(atRelease, 1);
      EXPECT_GT(atRelease, 0.85f);
    }
    animation.OnPointerUp(f.event);
    f.Advance(0.05);
    EXPECT_GE(f.Scale(f.node), atRelease) << "never shrinks on the way back";
    // Together with the 0.05 above this makes 0.15 s, the full animationTime, so the node must be
    // back at 1.
    f.Advance(0.1);
    EXPECT_FLOAT_EQ(f.Scale(f.node), 1);
  }
}

TEST(ButtonClickScaleAnimationTest, AClickPlaysTheTapOrTheChosenFeedback) {
  Fixture f;
  auto& animation = f.Add<ButtonClickScaleAnimation>();
  f.button.Press();
  animation.withDefaultFeedback = false;
  animation.customFeedbackType = Screen::FeedbackType::ShopItemBuy;
  f.button.Press();
  EXPECT_EQ(f.feedback->raised, (std::vector{Screen::FeedbackType::ButtonTap, Screen::FeedbackType::ShopItemBuy}));
}

TEST(ButtonClickScaleAnimationTest, TheTargetVariantShrinksItsTargetOrItsOwnNode) {
  Fixture f;
  engine::Node& icon = f.scene.CreateNode("icon", &f.node);
  // The animation and the button sit on the parent, and only the child icon is to shrink. Checking
  // both scales tells the two nodes apart.
  auto& animation = f.Add<ButtonClickTargetScaleAnimation>();
  animation.target = &icon;
  animation.OnPointerDown(f.event);
  f.Advance(0.15);
  EXPECT_FLOAT_EQ(f.Scale(icon), 0.85f);
  EXPECT_FLOAT_EQ(f.Scale(f.node), 1);

  // A fresh fixture leaves the target unset, which makes GetTarget fall back to the animation's
  // own node.
  Fixture g;
  auto& own = g.Add<ButtonClickTargetScaleAnimation>();
  own.OnPointerDown(g.event);
  g.Advance(0.15);
  EXPECT_FLOAT_EQ(g.Scale(g.node), 0.85f);
}

}  // namespace
}  // namespace BW::Animations
