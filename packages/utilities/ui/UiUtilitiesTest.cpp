/*
 * Checks rectangle conversion, scroll focusing and the marking of text sub-meshes on small scenes
 * whose sizes keep the expected numbers easy to work out. Stepping the scene drives what needs
 * frames: the glide and the fixer's update. The rectangle test changes the static canvas screen
 * size, so it puts 1080 x 1920 back at its end.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"
#include "utilities/ui/ScrollViewExtensions.h"
#include "utilities/ui/SoftMaskableTextSubMeshFixer.h"
#include "utilities/ui/UiRectExtensions.h"

namespace BW::Utilities {
namespace {

using engine::testing::UiTestScene;

TEST(UiRectExtensions, ScreenAndWorldRectanglesBoundsAndExpand) {
  engine::Canvas::SetScreenSize({540, 960});  // canvas at scale 0.5
  UiTestScene ui;
  engine::Canvas::SetScreenSize({540, 960});
  ui.canvas->UpdateLayout();
  engine::RectTransform& panel = ui.Panel(*ui.canvasNode, "Panel", {100, 0}, {200, 100});
  panel.SetPivot({0, 0});  // the position is taken as the centre even when the pivot is a corner

  const engine::Rect screen = UiRectExtensions::GetScreenRectInOverlay(panel);
  // The screen centre is 270, the panel's offset is 100 x 0.5 = 50, and half of its 100-pixel
  // width comes off again.
  EXPECT_NEAR(screen.x, 270 + 50 - 50, 1e-3);
  EXPECT_NEAR(screen.y, 480 - 25, 1e-3);
  EXPECT_NEAR(screen.width, 100, 1e-3);
  EXPECT_NEAR(screen.height, 50, 1e-3);

  const engine::Rect world = UiRectExtensions::GetRectInWorldSpace(panel);
  // Here the pivot does count: the position is the lower-left corner, so x is 270 + 50 = 320, not
  // the 270 found above.
  EXPECT_NEAR(world.x, 320, 1e-3);
  EXPECT_NEAR(world.y, 480, 1e-3);
  EXPECT_NEAR(world.width, 100, 1e-3);
  const engine::Bounds bounds = UiRectExtensions::GetBoundsInWorldSpace(panel);
  EXPECT_NEAR(bounds.Min().x, 320, 1e-3);
  // The bottom is at 480 and the height is 100 x 0.5 = 50, so the top is at 530.
  EXPECT_NEAR(bounds.Max().y, 530, 1e-3);

  engine::RectTransform& child = ui.Panel(panel.GetNode(), "Fill", {7, 7}, {10, 10});
  UiRectExtensions::ExpandToParentSize(child);
  // Size is in local units, so the canvas scale of 0.5 does not halve it.
  EXPECT_EQ(child.Size(), glm::vec2(200, 100));
  EXPECT_EQ(child.OffsetMin(), glm::vec2(0));
  EXPECT_EQ(child.OffsetMax(), glm::vec2(0));
  engine::Canvas::SetScreenSize({1080, 1920});
}

// A 100 x 100 viewport over 100 x 500 content.
struct FocusFixture : ::testing::Test {
  UiTestScene ui;
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  FocusFixture() {
    engine::Node& view = ui.Panel(*ui.canvasNode, "View", {0, 0}, {100, 100}).GetNode();
    scroll = &view.AddComponent<engine::ScrollRect>();
    content = &ui.Panel(view, "Content", {0, 0}, {100, 500});
    // The content hangs from the top edge with its pivot there, so the item case below also tests
    // the shift from pivot to bottom-left corner.
    content->SetPivot({0.5f, 1});
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
  }
};

TEST_F(FocusFixture, FocusCentresPointsAndClampsAtTheEnds) {
  struct Case {
    float focusY, expected;
  };
  // The travel is 500 - 100 = 400. A point at 250 gives 200 / 400 = 0.5, 0 gives -50 / 400,
  // clamped to 0, and 900 gives 850 / 400, clamped to 1.
  for (const Case& c : {Case{0, 0}, Case{50, 0}, Case{250, 0.5f}, Case{450, 1}, Case{500, 1}, Case{900, 1}}) {
    const glm::vec2 p = ScrollViewExtensions::CalculateFocusedScrollPosition(*scroll, glm::vec2(50, c.focusY));
    EXPECT_NEAR(p.y, c.expected, 1e-5) << c.focusY;
    // The content is exactly as wide as the viewport, 100, so there is no travel on this axis.
    EXPECT_EQ(p.x, scroll->NormalizedPosition().x) << "the axis that does not scroll keeps its value";
  }
  // An item 100 units below the top edge sits at 400 from the bottom.
  engine::RectTransform& item = ui.Panel(content->GetNode(), "Item", {0, 0}, {100, 20});
  item.SetAnchors({0.5f, 1}, {0.5f, 1});
  item.SetAnchoredPosition({0, -100});
  ScrollViewExtensions::FocusOnItem(*scroll, item);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), (400 - 50) / 400.0f, 1e-5);

  // Content smaller than the viewport keeps the current position.
  content->SetSizeDelta({100, 80});
  const float before = scroll->VerticalNormalizedPosition();
  EXPECT_EQ(ScrollViewExtensions::CalculateFocusedScrollPosition(*scroll, glm::vec2(0, 0)).y, before);
}

TEST_F(FocusFixture, GlideAtSpeedTwoArrivesExactlyAfterHalfASecondOfUnscaledTime) {
  ui.loop.SetTimeScale(0);  // the glide ignores the time scale
  scroll->SetVerticalNormalizedPosition(1);
  // The view starts at 1 and the target is (50 - 50) / 400 = 0; at speed 2, ten frames of 0.05 s
  // cover the whole way.
  engine::Task<> glide = ScrollViewExtensions::FocusAtPointCoroutine(scroll, {50, 50}, 2);
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    ui.Step(0.05);
    seen.push_back(scroll->VerticalNormalizedPosition());
  }
  EXPECT_TRUE(glide.IsCompleted());
  // Exact equality can be asked for because the last step sets the target itself, not an eased
  // value.
  EXPECT_EQ(seen.back(), 0.0f);
  // Index 4 is the fifth frame: 0.25 s at speed 2 gives t = 0.5, eased to 0.75, which leaves the
  // position at 0.25.
  EXPECT_NEAR(seen[4], 1 - (1 - 0.25f), 1e-4) << "ease-out: three quarters of the way at half time";
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
}

TEST(SoftMaskableTextSubMeshFixer, MarksActiveSubMeshesAtFirstSightAndOnEveryChildCountChange) {
  UiTestScene ui;
  engine::Node& label = ui.scene.CreateNode("Label", ui.canvasNode);
  auto& text = label.AddComponent<engine::Text>();
  engine::Node& sub = ui.scene.CreateNode("Sub", &label);
  sub.AddComponent<TextSubMesh>();
  engine::Node& hidden = ui.scene.CreateNode("Hidden", &label);
  hidden.AddComponent<TextSubMesh>();
  hidden.SetActive(false);
  label.AddComponent<SoftMaskableTextSubMeshFixer>(&text);

  ui.Step();
  EXPECT_NE(sub.GetComponent<SoftMaskable>(), nullptr);
  EXPECT_EQ(hidden.GetComponent<SoftMaskable>(), nullptr);
  hidden.SetActive(true);
  ui.Step();
  EXPECT_EQ(hidden.GetComponent<SoftMaskable>(), nullptr) << "same child count: not visited again";
  // A third child changes the count, and the new scan visits all the children, so the one
  // activated earlier is now marked too.
  ui.scene.CreateNode("Fallback", &label).AddComponent<TextSubMesh>();
  ui.Step();
  EXPECT_NE(hidden.GetComponent<SoftMaskable>(), nullptr);
  // This child was scanned twice; the check for an existing marker keeps it at one.
  EXPECT_EQ(sub.GetComponents<SoftMaskable>().size(), 1u);

  // A fixer elsewhere outlives the text it watches.
  engine::Node& watcher = ui.scene.CreateNode("Watcher", ui.canvasNode);
  watcher.AddComponent<SoftMaskableTextSubMeshFixer>(&text);
  ui.scene.Destroy(label);
  ui.Step();
  ui.Step();
  // The Ref now reads as empty, so the fixer's update returns before it touches the text's node.
  EXPECT_FALSE(watcher.GetComponent<SoftMaskableTextSubMeshFixer>()->text);
}

}  // namespace
}  // namespace BW::Utilities
