/*
 * Compares FormatComposite's output with expected text, first for items that can be filled and
 * then mostly for ones left as written. The first test runs a table of pattern, arguments and
 * result, and prints the pattern on failure to tell the rows apart. The second passes a single
 * argument, 5, or none.
 */
#include "engine/localization/CompositeFormat.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CompositeFormatTest, FormatsItemsAndSpecifiers) {
  struct Case {
    const char* pattern;
    std::vector<FormatArgument> arguments;
    const char* expected;
  };
  // INT64_MIN is the one value whose negation overflows, so its row checks the sign handling. The
  // 10.0 row shows that the plain form drops a needless ".0".
  const Case cases[] = {
      {"Level {0}", {12}, "Level 12"},
      {"{0}:{1:D2}:{2:D2}", {1, 2, 5}, "1:02:05"},
      {"{1} before {0}", {"a", "b"}, "b before a"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:D2}", {INT64_MIN}, "-9223372036854775808"},
      {"Top {0}%", {12.5}, "Top 12.5%"},
      {"Top {0}%", {10.0}, "Top 10%"},
      {"{0:F1}", {2.26f}, "2.3"},
      {"{0:N0} coins", {1234567}, "1,234,567 coins"},
      {"{0:P0}", {0.25}, "25 %"},
      {"[{0,4}|{1,-3}]", {7, "x"}, "[   7|x  ]"},
      {"{{0}} is literal", {1}, "{0} is literal"},
      {"{0:X}", {255}, "FF"},
      // A float prints by its own precision, not by the double it widens to.
      {"Top {0}%", {33.3f}, "Top 33.3%"},
      {"{0}", {0.1f}, "0.1"},
      {"{0:F2}", {33.3f}, "33.30"},
      {"{0:P1}", {0.125f}, "12.5 %"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatComposite(c.pattern, c.arguments), c.expected) << c.pattern;
  }
}

TEST(CompositeFormatTest, MissingOrMalformedItemsStayAsWritten) {
  const std::vector<FormatArgument> one = {5};
  EXPECT_EQ(FormatComposite("{0} and {1}", one), "5 and {1}");
  EXPECT_EQ(FormatComposite("{0}", {}), "{0}");
  EXPECT_EQ(FormatComposite("open { brace", one), "open { brace");
  // Three ways to be malformed: an index that is not a number, a negative index and no closing
  // brace.
  EXPECT_EQ(FormatComposite("{x} {-1} {0", one), "{x} {-1} {0");
  EXPECT_EQ(FormatComposite("lone } brace", one), "lone } brace");
  EXPECT_EQ(FormatComposite("{0,99999}", one), "{0,99999}");
  // Extreme alignments are refused before any arithmetic on them.
  for (const char* extreme : {"{0,-2147483648}", "{0,2147483647}", "{0,-1001}", "{0,99999999999}"}) {
    EXPECT_EQ(FormatComposite(extreme, one), extreme);
  }
  // 1000 itself is still accepted: "5" with 999 spaces, plus the bar, is 1001 bytes.
  EXPECT_EQ(FormatComposite("{0,-1000}|", one).size(), 1001u);
}

}  // namespace
}  // namespace engine
