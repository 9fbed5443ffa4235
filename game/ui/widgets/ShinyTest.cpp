/*
 * Runs a real fill animation on a small ring with a glint child and checks what reaches the glint:
 * its mask angle, fill amount, alpha and material. The first test follows the sweep at its start,
 * middle and end; the second covers the mask's material from creation to the mask's removal.
 */
#include "ui/widgets/Shiny.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "ui/widgets/AngleMaskModifier.h"
#include "ui/widgets/WidgetTestSupport.h"

namespace BW::Ui {
namespace {

struct Fixture : Testing::WidgetScene {
  FillValueAdapter* adapter = nullptr;
  engine::Image* ring = nullptr;
  engine::Image* glint = nullptr;
  AngleMaskModifier* mask = nullptr;
  Shiny* shiny = nullptr;

  Fixture() {
    scene.Instantiate(
        [&](engine::Node& root, const engine::InstantiateArgs&) {
          root.AddComponent<engine::RectTransform>().SetSizeDelta({200, 200});
          ring = &root.AddComponent<engine::Image>();
          ring->type = engine::Image::Type::Filled;
          adapter = &root.AddComponent<FillValueAdapter>();
          adapter->image = ring;
          engine::Node& shine = scene.CreateNode("shine", &root);
          shine.AddComponent<engine::RectTransform>().SetSizeDelta({200, 200});
          glint = &shine.AddComponent<engine::Image>();
          glint->type = engine::Image::Type::Filled;
          mask = &shine.AddComponent<AngleMaskModifier>();
          shiny = &shine.AddComponent<Shiny>();
          // Set after the component is added; FindMask looks again while it has no mask, so either
          // order of waking works.
          shiny->shinyEffect = glint;
          // With a straight line from 0 to 1 the glint's alpha equals the progress, which makes
          // the value at half time easy to check.
          shiny->fadeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        },
        "ring", canvasNode);
  }
};

TEST(ShinyTest, TheGlintSweepsFromAQuarterBeforeTheOldEdgeToTheNewOne) {
  Fixture f;
  f.adapter->SetFill(0.25f);
  f.adapter->DoFill(0.5f, 1);
  f.Step(0);  // the tween starts: the context arrives before any progress
  EXPECT_FLOAT_EQ(f.shiny->FromFactor(), 60);
  EXPECT_FLOAT_EQ(f.shiny->ToFactor(), -120);
  f.Advance(0.5);
  // Halfway from 60 to -120: 60 + 0.5 * (-120 - 60) = -30.
  EXPECT_FLOAT_EQ(f.mask->Factor(), -30);
  EXPECT_FLOAT_EQ(f.glint->fillAmount, f.ring->fillAmount);
  EXPECT_FLOAT_EQ(f.glint->color.a, 0.5f);
  f.Advance(0.5);
  EXPECT_FLOAT_EQ(f.mask->Factor(), -120);
  EXPECT_FLOAT_EQ(f.glint->fillAmount, 0.5f);
  // The factor must also reach the material, not just the component's own field.
  EXPECT_FLOAT_EQ(f.mask->MaterialInstance()->GetFloat("_HeadPosition"), -120);
}

TEST(ShinyTest, TheMaskDrawsItsGraphicWithTheAngleMaterialUntilDestroyed) {
  Fixture f;
  f.mask->SetAngle(45);
  f.Step();
  auto material = f.glint->MaterialForRendering();
  ASSERT_TRUE(material);
  EXPECT_EQ(material->shaderName, "UI/AngleMask");
  EXPECT_FLOAT_EQ(material->GetFloat("_Length"), 45);
  EXPECT_EQ(material, f.mask->MaterialInstance());
  f.scene.Destroy(*f.mask);
  // The step after the destroy lets the graphic settle before its material is compared with the
  // old one.
  f.Step();
  EXPECT_NE(f.glint->MaterialForRendering(), material);
}

}  // namespace
}  // namespace BW::Ui
