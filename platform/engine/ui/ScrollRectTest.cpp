/*
 * Drives a scroll view through a real UI scene and checks where its content ends up, which rows
 * are culled and what the pointer can hit. A helper builds a list of rows, and each test moves it
 * by normalised position, drag or wheel. Layout and culling are read after a scene step, while
 * drags and wheel turns go through an event system and move the content at once. Expected offsets
 * follow from the content being 790 units taller than the viewport.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// A 300-high viewport over ten 100-high rows spaced by 10 (content 1090 high with 0 padding).
struct ScrollList {
  testing::UiTestScene ui;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<Image*> rows;

  ScrollList() {
    Node& view = ui.Panel(*ui.canvasNode, "List", {0, 0}, {400, 300}).GetNode();
    scroll = &view.AddComponent<ScrollRect>();
    content = &ui.Panel(view, "Content", {0, 0}, {400, 0});
    // Stretched across the view and hung from its top edge, with the pivot at the top. So anchored
    // y is 0 at the top of the list and grows to 1090 - 300 = 790 at the bottom.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    auto& layout = content->GetNode().AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.fitContentHeight = true;
    for (int i = 0; i < 10; ++i) {
      Image& row = ui.ImagePanel(content->GetNode(), "Row" + std::to_string(i), {0, 0}, {50, 100});
      rows.push_back(&row);
    }
    scroll->content = content;
    // The first step runs the layout; until then the content has no height and the rows no places.
    ui.Step();
  }

  std::vector<int> Visible() const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (!rows[static_cast<std::size_t>(i)]->IsCulled()) out.push_back(i);
    return out;
  }
};

// Lets a test body use the list's members directly; a test that needs a fresh scene per case makes
// its own ScrollList.
struct ScrollFixture : ::testing::Test, ScrollList {};

TEST_F(ScrollFixture, LayoutStacksRowsAndCullingFollowsTheViewport) {
  EXPECT_NEAR(content->Size().y, 1090, 1e-3);
  EXPECT_NEAR(rows[0]->GetRectTransform().Size().x, 400, 1e-3) << "rows span the content's width";
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-5) << "starts at the top";
  EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));

  scroll->SetVerticalNormalizedPosition(0);
  ui.Step();
  // At the bottom the view shows 790 to 1090 down the content. Rows start every 110 units, so row
  // 7 (770 to 870) is cut by the top edge and still counts as visible.
  EXPECT_EQ(Visible(), (std::vector<int>{7, 8, 9}));
  // Row 6 ends 30 units above the viewport: culled, and neither drawn nor hit.
  EventSystem events;
  EXPECT_EQ(events.Raycast({540, 960 + 150 - 5}), rows[7]);

  scroll->SetVerticalNormalizedPosition(0.5f);
  ui.Step();
  // Halfway is an offset of 395, showing 395 to 695: row 3 (330 to 430) and row 6 (660 to 760)
  // each reach in only partly.
  EXPECT_EQ(Visible(), (std::vector<int>{3, 4, 5, 6}));
  // Row 3 is partly outside: the part beyond the viewport's edge is clipped for the pointer.
  const Rect rowRect = rows[3]->GetRectTransform().WorldRect();
  EXPECT_GT(rowRect.Max().y, 960 + 150);
  EXPECT_EQ(events.Raycast({540, rowRect.Max().y - 1}), nullptr);
}

TEST_F(ScrollFixture, ContentFreedBeforeTheViewLeavesItEmpty) {
  // From here the fixture's raw `content` and `rows` pointers are dead; only the view's checked
  // reference may be asked.
  ui.scene.Destroy(content->GetNode());
  ui.Step();
  EXPECT_FALSE(scroll->content);
  ui.Step();  // culling and layout run without a content
  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_EQ(scroll->ContentBounds().Size(), glm::vec2(0));
}

TEST_F(ScrollFixture, ContentSmallerThanTheViewportDoesNotScroll) {
  // Two rows are left: 2 * 100 + 10 = 210 units, less than the 300-high view, so there is no range
  // to scroll over.
  for (int i = 2; i < 10; ++i) rows[static_cast<std::size_t>(i)]->GetNode().SetActive(false);
  ui.Step();
  const glm::vec2 before = content->AnchoredPosition();
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(content->AnchoredPosition(), before);
}

TEST_F(ScrollFixture, InertiaGlidesAfterADragAndStopsAtTheEdge) {
  EventSystem events;
  const glm::vec2 at{540, 960};
  events.Process({at, true, true, false});
  ui.Step();
  events.Process({at + glm::vec2(0, 40), false, true, false});
  ui.Step();
  events.Process({at + glm::vec2(0, 100), false, true, false});
  // Released with no step since the last move, so the position read next is the pointer's own
  // travel of 100 units, before any gliding.
  events.Process({at + glm::vec2(0, 100), false, false, true});
  const float released = content->AnchoredPosition().y;
  EXPECT_NEAR(released, 100, 1e-3);
  ui.Step();
  EXPECT_GT(content->AnchoredPosition().y, released);
  // Long enough for the glide to die out or meet the edge at 790; the velocity must then be
  // exactly zero, not merely small.
  for (int i = 0; i < 600; ++i) ui.Step();
  EXPECT_LE(content->AnchoredPosition().y, 1090 - 300 + 1e-3);
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0));
}

TEST(ScrollRect, ElasticContentPullsPastItsEdgeAndSpringsBackClampedContentStops) {
  // A 200-unit pull down past the top of a 300-high view shows (1 - 1 / (200 * 0.55 / 300 + 1)) * 300.
  const float rubber = (1 - 1 / (200 * 0.55f / 300 + 1)) * 300;
  struct Case {
    ScrollRect::MovementType type;
    float held;
  };
  // Each case builds its own list, so no velocity or offset carries over. The elastic pull works
  // out as 200 * 0.55 / 300 = 0.367, then (1 - 1 / 1.367) * 300, about 80.5 units, negative
  // because the content hangs below its top position.
  for (const Case c : {Case{ScrollRect::MovementType::Clamped, 0}, Case{ScrollRect::MovementType::Elastic, -rubber}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ScrollList f;
    f.scroll->movementType = c.type;
    EventSystem events;
    const glm::vec2 at{540, 960};
    events.Process({at, true, true, false});
    f.ui.Step();
    events.Process({at - glm::vec2(0, 100), false, true, false});
    f.ui.Step();
    events.Process({at - glm::vec2(0, 200), false, true, false});
    f.ui.Step();
    EXPECT_NEAR(f.content->AnchoredPosition().y, c.held, 1e-3);
    events.Process({at - glm::vec2(0, 200), false, false, true});
    f.ui.Step();
    const float afterOneFrame = f.content->AnchoredPosition().y;
    EXPECT_LE(afterOneFrame, 0);
    // Clamped content never left the edge, so only the elastic case has a spring to watch: over 40
    // of its 80.5 units must remain.
    if (c.held < 0) {
      EXPECT_LT(afterOneFrame, c.held / 2) << "springs back over time, not at once";
    }
    for (int i = 0; i < 30; ++i) {
      f.ui.Step();
      EXPECT_LE(f.content->AnchoredPosition().y, 1e-3f) << "never past the edge the other way";
    }
    EXPECT_NEAR(f.content->AnchoredPosition().y, 0, 0.5f) << "back at the edge half a second after";
  }
}

TEST_F(ScrollFixture, TheWheelScrollsTheListUnderThePointerAndOnlyTheWorldGetsTheRest) {
  EventSystem events;
  int world = 0;
  ScopedConnection c = events.WorldScrolled.Connect([&](const PointerEventData&) { ++world; });
  scroll->scrollSensitivity = 50;
  events.Scroll({540, 960}, {0, -2});  // two notches toward the player: further down the list
  EXPECT_NEAR(content->AnchoredPosition().y, 100, 1e-3);
  // 30 notches at 50 units ask for 1500 units, but only 100 are left above.
  events.Scroll({540, 960}, {0, 30});  // far up: stops at the top
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  // Well outside the list, which spans x 340 to 740 and y 810 to 1110, so this turn goes to the
  // world. The count of 1 shows that the turn stopped at the top edge was still the list's.
  events.Scroll({20, 20}, {0, -1});
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  EXPECT_EQ(world, 1);
  Input input;
  // The move comes first, so that the wheel turn has a pointer position over the list.
  input.Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, PointerDevice::Mouse, 0, {540, 960}));
  input.Feed(InputEvent::Scrolled({0, -1}));
  events.Process(input);
  EXPECT_NEAR(content->AnchoredPosition().y, 50, 1e-3) << "the frame's wheel turn reaches the list";
}

}  // namespace
}  // namespace engine
