#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Lines as text, every character 1 wide.
std::vector<std::u32string> Break(std::u32string_view text, float width, bool wrap = true) {
  std::vector<std::u32string> out;
  for (const TextLine& line : BreakTextLines(text, [](std::size_t) { return 1.0f; }, width, wrap)) {
    out.emplace_back(text.substr(line.begin, line.end - line.begin));
    EXPECT_EQ(line.width, static_cast<float>(line.end - line.begin));
  }
  return out;
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsAtTheLastSpaceOrMidWord) {
  using Lines = std::vector<std::u32string>;
  EXPECT_EQ(Break(U"", 5), (Lines{U""}));
  EXPECT_EQ(Break(U"ab\n\ncd", 5), (Lines{U"ab", U"", U"cd"}));
  EXPECT_EQ(Break(U"one two three", 8), (Lines{U"one two", U"three"})) << "the breaking space is dropped";
  EXPECT_EQ(Break(U"abcdefghij", 4), (Lines{U"abcd", U"efgh", U"ij"})) << "a word wider than the line";
  EXPECT_EQ(Break(U"one two three", 8, false), (Lines{U"one two three"}));
  EXPECT_EQ(Break(U"one two", 0), (Lines{U"one two"})) << "no width known: no wrapping";
}

}  // namespace
}  // namespace engine
