/*
 * Runs the trigger in a test UI scene and reads the node's x scale after a set number of frames to
 * see which way, if at all, the clip was played.
 */
#include "screen/hud/PopupAnimationTrigger.h"

#include <gtest/gtest.h>

#include "ui/UiTestSupport.h"

namespace BW::Screen {
namespace {

TEST(PopupAnimationTrigger, PlaysForwardWhenItsPopupOpensAndBackWhenItClosesButNotForAnotherCase) {
  Ui::Testing::UiScene ui;
  ui.RegisterPopup("ShopPopup");
  ui.RegisterPopup("shoppopup");
  auto clip = std::make_shared<engine::AnimationClip>();
  // The scale runs in a straight line from 1 to 2 over 0.5 s, so its value shows how far the clip
  // has got.
  clip->AddTrack("", engine::AnimationClip::Property::LocalScaleX, engine::AnimationCurve::Linear(0, 1, 0.5f, 2));
  clip->SetLength(0.5f);
  engine::Node& node = ui.scene.CreateNode("Shop Button");
  node.AddComponent<PopupAnimationTrigger>(clip, "ShopPopup", ui.container->Resolve<Ui::IUiController>());

  ui.controller->ShowPopup("shoppopup");
  ui.Frames(60);
  EXPECT_FLOAT_EQ(node.LocalScale().x, 1) << "another letter case is another popup";
  ui.controller->TopPopup()->Close();
  ui.Frames(60);
  ui.controller->ShowPopup("ShopPopup");
  // Stops midway: the bounds below surround 1.5, the middle of the line.
  ui.Frames(25);
  EXPECT_GT(node.LocalScale().x, 1.3f);
  EXPECT_LT(node.LocalScale().x, 1.7f) << "sampled over the clip's length";
  ui.Frames(30);
  EXPECT_FLOAT_EQ(node.LocalScale().x, 2);
  ui.controller->TopPopup()->Close();
  ui.Frames(60);
  EXPECT_FLOAT_EQ(node.LocalScale().x, 1);
}

}  // namespace
}  // namespace BW::Screen
