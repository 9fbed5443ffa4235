/*
 * Checks line breaking on its own and then whole layouts against real font metrics. The breaking
 * tests give every character an advance of 1, so widths are character counts and need no font. The
 * layout tests compare results with the metrics of the same font, not with fixed pixel values, and
 * so hold for whatever advances the font has.
 */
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
    // With unit advances the width must equal the character count, which also shows that a dropped
    // space is not counted.
    EXPECT_EQ(line.width, static_cast<float>(line.end - line.begin));
  }
  return out;
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsAtTheLastSpaceOrMidWord) {
  using Lines = std::vector<std::u32string>;
  EXPECT_EQ(Break(U"", 5), (Lines{U""}));
  // Two newlines in a row leave an empty line between them.
  EXPECT_EQ(Break(U"ab\n\ncd", 5), (Lines{U"ab", U"", U"cd"}));
  EXPECT_EQ(Break(U"one two three", 8), (Lines{U"one two", U"three"})) << "the breaking space is dropped";
  EXPECT_EQ(Break(U"abcdefghij", 4), (Lines{U"abcd", U"efgh", U"ij"})) << "a word wider than the line";
  EXPECT_EQ(Break(U"one two three", 8, false), (Lines{U"one two three"}));
  EXPECT_EQ(Break(U"one two", 0), (Lines{U"one two"})) << "no width known: no wrapping";
}

}  // namespace
}  // namespace engine

#include "engine/ui/FontLibrary.h"

namespace engine {
namespace {

TEST(TextLayout, EachOverflowModeMeetsTheRectItsOwnWay) {
  FontLibrary fonts;
  const FontMetrics& mono = fonts.Metrics("Mono");
  const float glyph = mono.Advance(U'x', 20);
  // Stops here without a usable font, as all sizes below are multiples of this advance.
  ASSERT_GT(glyph, 5) << "the mono font is missing";
  const std::string text = "twelve chars twelve chars twelve chars";
  struct Case {
    TextOverflow overflow;
    bool fits;
    bool ellipsis;
    bool clipped;
  };
  const Case cases[] = {
      {TextOverflow::Overflow, false, false, false},
      {TextOverflow::Shrink, true, false, false},
      {TextOverflow::Clip, false, false, true},
      {TextOverflow::Ellipsis, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.overflow));
    TextLayoutRequest request;
    request.fontSize = 20;
    // At size 20 the 38 characters wrap into three lines of "twelve chars", too tall for 1.5 line
    // skips. The ellipsis mode keeps one line, with room for its mark after the 12 characters.
    request.rect = {glyph * 14, mono.LineSkip(20) * 1.5f};  // room for one line of 14
    request.overflow = c.overflow;
    request.minFontSize = 4;
    const TextLayoutResult r = LayoutText(mono, text, request);
    const bool fits = r.size.y <= request.rect.y + 0.01f && r.size.x <= request.rect.x + 0.01f;
    EXPECT_EQ(fits, c.fits);
    EXPECT_EQ(!r.chars.empty() && r.chars.back() == U'\u2026', c.ellipsis);
    EXPECT_EQ(r.cut, c.ellipsis);
    EXPECT_EQ(r.clipped, c.clipped);
    if (c.overflow == TextOverflow::Shrink) {
      EXPECT_LT(r.fontSize, 20);
      // Two lines need room for 25 characters, which the width gives at about 14 * 20 / 25 = 11.2,
      // well above the minimum of 4.
      EXPECT_GT(r.fontSize, 6) << "the biggest size that fits, not the smallest";
    } else {
      EXPECT_EQ(r.fontSize, 20);
    }
    if (c.ellipsis) {
      EXPECT_EQ(r.lines.size(), 1u);
    }
  }
}

TEST(TextLayout, PensFollowAdvancesKerningAndAlignment) {
  FontLibrary fonts;
  const FontMetrics& sans = fonts.Metrics("Sans");
  TextLayoutRequest request;
  request.fontSize = 30;
  request.rect = {400, 100};
  request.wrap = false;
  for (const TextAlignment align : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
    request.align = align;
    const TextLayoutResult r = LayoutText(sans, "AVA", request);
    const float width = r.lines[0].width;
    const float left = align == TextAlignment::Left ? 0 : align == TextAlignment::Right ? 400 - width : (400 - width) / 2;
    EXPECT_FLOAT_EQ(r.penX[0], left);
    // The second pen includes the A-V kerning, so a layout that only added up advances would fail
    // for a font that kerns this pair.
    EXPECT_FLOAT_EQ(r.penX[1], left + sans.Advance(U'A', 30) + sans.Kerning(U'A', U'V', 30));
    EXPECT_FLOAT_EQ(r.size.x, width);
  }
  // Twice the size, twice every distance: where lines break never depends on the size alone.
  const TextLayoutResult small = LayoutText(sans, "Hello there", request);
  request.fontSize = 60;
  const TextLayoutResult big = LayoutText(sans, "Hello there", request);
  // The tolerance is for float rounding only; advances and kerning both have to scale with the
  // size.
  EXPECT_NEAR(big.lines[0].width, 2 * small.lines[0].width, 1e-3);
}

}  // namespace
}  // namespace engine
