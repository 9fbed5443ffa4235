/*
 * Checks rect placement against numbers worked out by hand, on a canvas scene built by
 * UiTestScene. One test covers world corners at two canvas scales; the other covers stretched
 * offsets, a parent resize and direct node moves.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

void ExpectVec(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST(RectTransform, RootCanvasWorldSpaceIsScreenPixelsAtEveryScale) {
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  for (const Case& c : {Case{{1080, 1920}, 1.0f}, Case{{540, 960}, 0.5f}}) {
    Canvas::SetScreenSize(c.screen);
    testing::UiTestScene ui;
    Canvas::SetScreenSize(c.screen);
    ui.canvas->UpdateLayout();
    EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-5);
    // The canvas keeps its size in units at both scales: 540 / 0.5 = 1080 and 960 / 0.5 = 1920.
    ExpectVec(ui.canvas->GetRectTransform().Size(), {1080, 1920});
    // A 100-unit square at the top-right corner.
    RectTransform& corner = ui.Panel(*ui.canvasNode, "Corner", {0, 0}, {100, 100});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    const auto world = corner.WorldCorners();
    // At scale 0.5 the square covers 50 pixels, so this corner is expected at (490, 910).
    ExpectVec(glm::vec2(world[0]), c.screen - glm::vec2(100 * c.scale));  // bottom-left
    ExpectVec(glm::vec2(world[2]), c.screen);                             // top-right
  }
  // The screen size outlives the scene, so it is put back for the tests that follow.
  Canvas::SetScreenSize({1080, 1920});
}

TEST(RectTransform, StretchedOffsetsAndParentResizeKeepTheAnchoredPosition) {
  testing::UiTestScene ui;
  RectTransform& parent = ui.Panel(*ui.canvasNode, "Parent", {0, 0}, {400, 200});
  RectTransform& bar = ui.Panel(parent.GetNode(), "Bar", {0, 0}, {0, 0});
  // Full width with 10-unit margins, 40 high along the top edge.
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetOffsetMin({10, -40});
  bar.SetOffsetMax({-10, 0});
  ExpectVec(bar.Size(), {380, 40});
  ExpectVec(bar.OffsetMin(), {10, -40});
  ExpectVec(bar.OffsetMax(), {-10, 0});
  // The pivot sits on the top edge, half the parent's height of 200 above its centre.
  ExpectVec(glm::vec2(bar.GetNode().LocalPosition()), {0, 100});

  RectTransform& badge = ui.Panel(parent.GetNode(), "Badge", {0, 0}, {20, 20});
  badge.SetAnchors({1, 0}, {1, 0});
  badge.SetAnchoredPosition({-15, 15});
  parent.SetSizeDelta({600, 300});
  ExpectVec(bar.Size(), {580, 40});
  ExpectVec(glm::vec2(bar.GetNode().LocalPosition()), {0, 150});
  ExpectVec(badge.AnchoredPosition(), {-15, 15});
  // The reference is now (300, -150), and adding (-15, 15) gives this point.
  ExpectVec(glm::vec2(badge.GetNode().LocalPosition()), {285, -135});

  // Node tweens and rect setters move the same point.
  badge.GetNode().SetLocalPosition({0, 0, 0});
  // Measured from that same reference: 0 - 300 and 0 + 150.
  ExpectVec(badge.AnchoredPosition(), {-300, 150});
}

}  // namespace
}  // namespace engine
