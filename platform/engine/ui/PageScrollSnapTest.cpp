/*
 * Drives a three-page view with simulated pointer input and checks where it comes to rest and
 * which page changes it reports. Drags run frame by frame, since the scroll speed at release
 * decides between snapping back and turning.
 */
#include "engine/ui/PageScrollSnap.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

// Three 400-wide pages in a 400-wide viewport at the screen's centre.
struct PagesFixture : ::testing::Test {
  testing::UiTestScene ui;
  // Takes the scene's loop, so it must be declared after ui.
  TweenManager tweens{ui.loop};
  EventSystem events;
  ScrollRect* scroll = nullptr;
  PageScrollSnap* pages = nullptr;
  std::vector<int> changes;
  ScopedConnection connection;

  PagesFixture() {
    Node& view = ui.ImagePanel(*ui.canvasNode, "Shop", {0, 0}, {400, 300}).GetNode();
    scroll = &view.AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // At x 400 the 1200-wide content has its left edge at 400 - 600 = -200, the viewport's own
    // left edge, so the first page shows.
    RectTransform& content = ui.Panel(view, "Content", {400, 0}, {1200, 300});
    for (int i = 0; i < 3; ++i) ui.ImagePanel(content.GetNode(), "Page", {-400.0f + 400 * i, 0}, {400, 300});
    scroll->content = &content;
    pages = &view.AddComponent<PageScrollSnap>();
    connection = pages->PageChanged.Connect([this](int p) { changes.push_back(p); });
  }
  void Drag(float dx, int frames) {
    const glm::vec2 at{540, 960};
    events.Process({at, true, true, false});
    for (int i = 1; i <= frames; ++i) {
      ui.Step();
      events.Process({at + glm::vec2(dx * i / frames, 0), false, true, false});
    }
    // Released with no frame after the last move, so the drag has no time to slow down.
    events.Process({at + glm::vec2(dx, 0), false, false, true});
  }
  void Settle() {
    // Thirty frames are half a second, longer than the default glide of 0.25.
    for (int i = 0; i < 30; ++i) ui.Step();
  }
};

TEST_F(PagesFixture, ASlowDragSnapsBackAndAFlickTurnsThePage) {
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-5);
  Drag(-150, 30);  // slow: 150 px over half a second, less than half a page
  Settle();
  EXPECT_EQ(pages->CurrentPage(), 0);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-4);

  // About 1800 px a second is 4.5 viewport widths, well over the flick limit, though 60 px is only
  // 0.15 of a page.
  Drag(-60, 2);  // quick flick to the left
  Settle();
  EXPECT_EQ(pages->CurrentPage(), 1);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-4);

  // Page 7 is clamped to the last, and without a glide the position can be read at once.
  pages->GoToPage(7, false);
  EXPECT_EQ(pages->CurrentPage(), 2);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-4);
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace engine
