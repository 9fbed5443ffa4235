/*
 * Checks the banner band twice: first the two static conversions on a table of numbers, then a
 * real panel under a canvas, stepped through its first frames. The second test reads back the
 * rectangles of the panel and its strip, and counts how often the inset was announced.
 */
#include "ads/AdsBannerPanel.h"

#include <gtest/gtest.h>

#include "ads/FakeAdsService.h"
#include "engine/input/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace BW::Ads {
namespace {

TEST(AdsBannerPanel, PixelsRoundHalfToEvenAndTheBandRoundsUp) {
  struct Case {
    float dp, dpi, scale, pixels, inset;
  };
  // The half-way cases come in pairs around even and odd numbers, since rounding halves up would
  // pass 131.5 and 3.5 but fail 130.5 and 2.5. All these inputs are exact in binary, so the
  // results can be compared with EXPECT_EQ.
  const Case cases[] = {
      {50, 420, 2.625f, 131, 50},    // 131.25 px; 131 / 2.625 = 49.9
      {130.5f, 160, 1, 130, 130},    // a half goes to the even neighbour
      {131.5f, 160, 1, 132, 132},
      {2.5f, 160, 1, 2, 2},
      {3.5f, 160, 1, 4, 4},
      {0, 420, 2.625f, 0, 0},
  };
  for (const Case& c : cases) {
    const float pixels = AdsBannerPanel::BannerHeightPixels(c.dp, c.dpi);
    EXPECT_EQ(pixels, c.pixels) << c.dp << " dp at " << c.dpi << " dpi";
    EXPECT_EQ(AdsBannerPanel::InsetFor(pixels, c.scale), c.inset) << pixels << " px at scale " << c.scale;
  }
}

TEST(AdsBannerPanel, KeepsTheBannerBandFreeAndHangsTheStripOverIt) {
  engine::FrameLoop loop;
  engine::Scene scene{"Gameplay"};
  scene.Attach(loop);
  engine::Canvas::SetScreenSize(loop, {1080, 1920});
  engine::Screen screen;
  screen.SetReportedDpi(420);

  engine::Node& canvasNode = scene.CreateNode("Canvas");
  auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
  scaler.mode = engine::CanvasScaler::Mode::ConstantPixelSize;
  // This equals 420 / 160, the screen's density factor. 50 dp become 131.25 px, rounded to 131,
  // and 131 / 2.625 = 49.9 is rounded up to 50 units.
  scaler.constantScaleFactor = 2.625f;
  canvasNode.AddComponent<engine::Canvas>();
  // The panel must sit below the canvas node, because it takes its scale from a canvas found among
  // its parents.
  engine::Node& panelNode = scene.CreateNode("Panel", &canvasNode);
  panelNode.AddComponent<engine::RectTransform>();
  auto& panel = panelNode.AddComponent<AdsBannerPanel>();
  panel.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  panel.screen = &screen;
  panel.Construct(std::make_shared<FakeAdsService>());  // 50 dp
  std::vector<float> insets;
  auto connection = panel.InsetChanged.Connect([&](float inset) { insets.push_back(inset); });

  // Two steps leave room for both the layout in Start and the one in the first Update.
  loop.Step(0.01);
  loop.Step(0.01);
  EXPECT_EQ(panel.Inset(), 50);
  EXPECT_EQ(insets, std::vector<float>{50});  // the second layout changed nothing
  auto& rect = *panelNode.GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect.AnchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(rect.AnchorMax(), glm::vec2(1, 1));
  EXPECT_EQ(rect.OffsetMin(), glm::vec2(0, 50));
  EXPECT_EQ(rect.OffsetMax(), glm::vec2(0, 0));

  engine::RectTransform* strip = panel.Background();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetNode().Name(), "banner_background");
  EXPECT_EQ(strip->GetNode().Parent(), &panelNode);
  EXPECT_EQ(strip->AnchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(strip->AnchorMax(), glm::vec2(1, 0));
  EXPECT_EQ(strip->Pivot(), glm::vec2(0.5f, 1));
  // The band of 50 plus the 200 additional units.
  EXPECT_EQ(strip->SizeDelta(), glm::vec2(0, 250));
  EXPECT_EQ(strip->GetNode().GetComponent<engine::Image>()->color, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  // Laying out again resizes the existing strip and adds no second one.
  EXPECT_EQ(panelNode.Children().size(), 1u);
}

}  // namespace
}  // namespace BW::Ads
