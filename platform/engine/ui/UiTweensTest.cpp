/*
 * Runs several UI tweens together on one panel, checks their values halfway and at the end, then
 * destroys the panel and expects the unfinished tween to die with it.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

TEST(UiTweens, FadeColourAndMoveUiValuesAndStopWithTheirPanel) {
  testing::UiTestScene ui;
  TweenManager tweens(ui.loop);
  Image& image = ui.ImagePanel(*ui.canvasNode, "Popup", {0, 0}, {100, 100});
  auto& group = image.GetNode().AddComponent<CanvasGroup>();
  DoFade(group, 0, 0.2).SetEase(Ease::Linear);
  DoColor(image, {1, 0, 0, 1}, 0.2).SetEase(Ease::Linear);
  DoAnchorPos(image.GetRectTransform(), {100, 0}, 0.2).SetEase(Ease::Linear);
  image.type = Image::Type::Filled;
  image.fillAmount = 0;
  // Lasts 1 s against 0.2 s for the others, so it is still running when the panel is destroyed.
  Tween fill = DoFillAmount(image, 1, 1.0).SetEase(Ease::Linear);
  // Two steps of 0.05 reach 0.1 of 0.2 s. With linear easing each value is then halfway: x is 50
  // of 100.
  for (int i = 0; i < 2; ++i) ui.Step(0.05);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-5);
  EXPECT_NEAR(image.color.g, 0.5f, 1e-5);
  EXPECT_NEAR(image.GetRectTransform().AnchoredPosition().x, 50, 1e-3);
  EXPECT_NEAR(image.EffectiveAlpha(), 0.5f, 1e-5) << "group alpha multiplies the colour's";
  for (int i = 0; i < 2; ++i) ui.Step(0.05);
  EXPECT_EQ(group.alpha, 0);

  ui.scene.Destroy(image.GetNode());
  ui.Step(0.05);
  ui.Step(0.05);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
