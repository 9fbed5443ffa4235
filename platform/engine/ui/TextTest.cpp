/*
 * Exercises Text in a headless canvas: when it lays out again, how it fits its rect, and what it
 * hands to the renderer. Each test builds its own UiTestScene, changes one Text through its public
 * fields and setters, then reads the result from Layout(), PreferredSize() or a collected
 * RenderFrame. The layout is computed on demand, so the first test counts the runs with
 * LayoutCount() instead of comparing results.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/RenderFrame.h"
#include "engine/render/UiCollector.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

TEST(Text, TheLayoutIsKeptUntilTextSizeRectFontOrFittingChange) {
  struct Case {
    const char* change;
    std::function<void(Text&)> apply;
    bool laidOutAgain;
  };
  const Case cases[] = {
      {"nothing", [](Text&) {}, false},
      {"the same text again", [](Text& t) { t.SetText("Player 7"); }, false},
      {"the colour", [](Text& t) { t.color = {1, 0, 0, 1}; }, false},
      {"the node moves", [](Text& t) { t.GetNode().SetLocalPosition({30, 40, 0}); }, false},
      {"the node is scaled (a punch)", [](Text& t) { t.GetNode().SetLocalScale({1.3f, 1.3f, 1}); }, false},
      {"the text", [](Text& t) { t.SetText("Player 8"); }, true},
      {"the size", [](Text& t) { t.fontSize = 50; }, true},
      {"the rect", [](Text& t) { t.GetRectTransform().SetSizeDelta({300, 60}); }, true},
      {"the font", [](Text& t) { t.font = "Serif"; }, true},
      {"the fitting", [](Text& t) { t.overflow = TextOverflow::Shrink; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A new scene for each case keeps one change from leaking into the next.
    testing::UiTestScene ui;
    Text& text = ui.Panel(*ui.canvasNode, "Name", {0, 0}, {200, 60}).GetNode().AddComponent<Text>();
    text.SetText("Player 7");
    // Pays for the first layout before the counter is read, so only work caused by the change is
    // counted.
    text.Layout();
    const auto before = text.LayoutCount();
    c.apply(text);
    ui.Step();
    // Asking twice after a full step shows that a change costs exactly one new layout, not one per
    // call.
    text.Layout();
    text.Layout();
    EXPECT_EQ(text.LayoutCount() - before, c.laidOutAgain ? 1u : 0u);
  }
}

TEST(Text, ShrinkToFitGivesTheDrawnSizeAndThePreferredSizeIgnoresTheRect) {
  testing::UiTestScene ui;
  Text& text = ui.Panel(*ui.canvasNode, "Score", {0, 0}, {120, 50}).GetNode().AddComponent<Text>();
  text.SetText("1,234,567 coins");
  text.fontSize = 40;
  // Taken at size 40 before shrinking is on, and compared again at the end to show that fitting
  // leaves it alone.
  const glm::vec2 wished = text.PreferredSize();
  EXPECT_GT(wished.x, 120) << "too wide for its rect at 40";
  text.overflow = TextOverflow::Shrink;
  // Without wrapping the text can't move to a second line, so only a smaller font brings it inside
  // 120.
  text.wrap = false;
  const TextLayoutResult& fitted = text.Layout();
  EXPECT_LT(fitted.fontSize, 40);
  EXPECT_LE(fitted.size.x, 120.01f);
  EXPECT_EQ(text.PreferredSize(), wished);
}

TEST(Text, ItsDrawCommandCarriesTheFittedTextItsFontOutlineAndShadowInPixels) {
  testing::UiTestScene ui;
  // The screen is 1080 x 1920, so 1080 / 540 and 1920 / 960 both give a scale of 2.
  ui.canvasNode->GetComponent<CanvasScaler>()->referenceResolution = {540, 960};  // canvas at scale 2
  ui.canvas->UpdateLayout();
  Text& text = ui.Panel(*ui.canvasNode, "Name", {0, 0}, {100, 30}).GetNode().AddComponent<Text>();
  text.SetText("A name far too long for its rect");
  text.font = "Sans-Bold";
  text.fontSize = 20;
  text.overflow = TextOverflow::Ellipsis;
  text.outlineColor = {0, 0, 0, 1};
  text.outlineWidth = 2;
  text.shadowColor = {0, 0, 0, 0.5f};
  text.shadowOffset = {1, -1};
  text.color.a = 0.5f;
  RenderFrame frame;
  UiCollector::Collect(frame);
  ASSERT_EQ(frame.ui.size(), 1u);
  const UiDrawCommand& cmd = frame.ui[0];
  EXPECT_EQ(cmd.text, EncodeUtf8(text.Layout().chars));
  // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the string.
  EXPECT_EQ(cmd.text.substr(cmd.text.size() - 3), "\u2026");
  EXPECT_EQ(cmd.font, "Sans-Bold");
  // Lengths arrive in pixels, twice the canvas units: font 20 becomes 40, outline 2 becomes 4 and
  // the shadow offset (1, -1) becomes (2, -2).
  EXPECT_FLOAT_EQ(cmd.fontSize, 40);
  EXPECT_FLOAT_EQ(cmd.outlineWidth, 4);
  EXPECT_EQ(cmd.shadowOffset, glm::vec2(2, -2));
  EXPECT_FLOAT_EQ(cmd.outlineColor.a, 0.5f) << "faded with the text";
  // The shadow's own alpha 0.5 times the text's 0.5.
  EXPECT_FLOAT_EQ(cmd.shadowColor.a, 0.25f);
}

}  // namespace
}  // namespace engine
