#include "engine/ui/TextLinks.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

TEST(TextLinks, TagsLeaveTheShownTextAndKeepTheirByteRanges) {
  const LinkedText parsed = ParseTextLinks("Läs <link=\"terms\">villkoren</link> och <link=\"privacy\">policyn</link>.");
  EXPECT_EQ(parsed.text, "Läs villkoren och policyn.");
  ASSERT_EQ(parsed.links.size(), 2u);
  EXPECT_EQ(parsed.links[0].id, "terms");
  EXPECT_EQ(parsed.text.substr(parsed.links[0].begin, parsed.links[0].end - parsed.links[0].begin), "villkoren");
  EXPECT_EQ(parsed.links[1].id, "privacy");
  EXPECT_EQ(parsed.text.substr(parsed.links[1].begin, parsed.links[1].end - parsed.links[1].begin), "policyn");

  // Broken markup stays visible rather than eating the rest of the sentence.
  for (const char* broken : {"a <link=\"x\">never closed", "a <link=\"x never closed", "plain"}) {
    const LinkedText kept = ParseTextLinks(broken);
    EXPECT_EQ(kept.text, broken);
    EXPECT_TRUE(kept.links.empty());
  }
}

struct LinkFixture : ::testing::Test {
  testing::UiTestScene ui;
  Text* text = nullptr;
  LinkFixture() {
    // Every character 10 wide, lines 20 high.
    Text::SetMeasure([](std::string_view, float) { return glm::vec2(10, 20); });
    // 200 x 60 at the screen centre: its bottom-left corner is at (440, 930).
    text = &ui.Panel(*ui.canvasNode, "Terms", {0, 0}, {200, 60}).GetNode().AddComponent<Text>();
    text->SetText("Read the <link=\"terms\">terms</link> and the <link=\"privacy\">policy</link>.");
  }
  ~LinkFixture() override { Text::SetMeasure(nullptr); }
  static glm::vec2 At(float x, float y) { return {440 + x, 930 + y}; }
};

TEST_F(LinkFixture, ATapFindsTheLinkUnderItOnWrappedLines) {
  // Wrapped as "Read the terms and" (y 30..50) over "the policy." (y 10..30).
  struct Case {
    TextAlignment alignment;
    glm::vec2 point;
    int link;
  };
  const Case cases[] = {
      {TextAlignment::Left, At(115, 40), 0},    // inside "terms"
      {TextAlignment::Left, At(70, 20), 1},     // "policy" on the second line
      {TextAlignment::Left, At(20, 40), -1},    // "Read"
      {TextAlignment::Left, At(145, 40), -1},   // the space after "terms"
      {TextAlignment::Left, At(115, 5), -1},    // below the last line
      {TextAlignment::Center, At(145, 40), 0},  // the centred line starts 10 further right
      {TextAlignment::Right, At(150, 20), 1},   // "the policy." ends at the right edge
  };
  for (const Case& c : cases) {
    text->alignment = c.alignment;
    EXPECT_EQ(FindIntersectingLink(*text, c.point), c.link) << "at " << c.point.x << ", " << c.point.y;
  }

  text->GetNode().SetActive(false);
  EXPECT_EQ(FindIntersectingLink(*text, At(115, 40)), -1);
  text->GetNode().SetActive(true);
  text->SetText("No links any more");
  EXPECT_EQ(FindIntersectingLink(*text, At(115, 40)), -1);
}

}  // namespace
}  // namespace engine
