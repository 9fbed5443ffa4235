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
    // 200 x 60 at the screen centre: its bottom-left corner is at (440, 930).
    text = &ui.Panel(*ui.canvasNode, "Terms", {0, 0}, {200, 60}).GetNode().AddComponent<Text>();
    text->font = "Mono";
    text->fontSize = 16;
    text->SetText("Read the <link=\"terms\">terms</link> and the <link=\"privacy\">policy</link>.");
  }
  // A point just inside character `i` of the shown text, where the layout put it.
  glm::vec2 OnCharacter(std::size_t i) const {
    const TextLayoutResult& layout = text->Layout();
    for (std::size_t l = 0; l < layout.lines.size(); ++l)
      if (i >= layout.lines[l].begin && i < layout.lines[l].end)
        return {440 + layout.penX[i] + 1, 930 + layout.top - layout.lineSkip * (static_cast<float>(l) + 0.5f)};
    ADD_FAILURE() << "character " << i << " is on no line";
    return {};
  }
};

TEST_F(LinkFixture, ATapFindsTheLinkUnderItOnWrappedLines) {
  // "Read the terms and the policy." wraps in two lines at this size.
  ASSERT_EQ(text->Layout().lines.size(), 2u);
  struct Case {
    TextAlignment alignment;
    std::size_t character;
    int link;
  };
  const Case cases[] = {
      {TextAlignment::Left, 10, 0},    // inside "terms"
      {TextAlignment::Left, 24, 1},    // "policy" on the second line
      {TextAlignment::Left, 0, -1},    // "Read"
      {TextAlignment::Left, 14, -1},   // the space after "terms"
      {TextAlignment::Center, 10, 0},  // wherever the alignment puts the line
      {TextAlignment::Right, 28, 1},
  };
  for (const Case& c : cases) {
    text->alignment = c.alignment;
    EXPECT_EQ(FindIntersectingLink(*text, OnCharacter(c.character)), c.link) << "character " << c.character;
  }
  const glm::vec2 belowTheLines = OnCharacter(24) - glm::vec2(0, text->Layout().lineSkip);
  EXPECT_EQ(FindIntersectingLink(*text, belowTheLines), -1);

  const glm::vec2 onTerms = OnCharacter(10);
  text->GetNode().SetActive(false);
  EXPECT_EQ(FindIntersectingLink(*text, onTerms), -1);
  text->GetNode().SetActive(true);
  text->SetText("No links any more");
  EXPECT_EQ(FindIntersectingLink(*text, onTerms), -1);
}

}  // namespace
}  // namespace engine
