/*
 * Checks clamping, number conversion and names on two small enumerations with handwritten member
 * lists, then the Capitalize helper.
 */
#include "utilities/EnumUtils.h"

#include <gtest/gtest.h>

#include "utilities/text/StringExtensions.h"

namespace BW::Utilities {
namespace {

enum class Three { A = 0, B = 1, C = 2 };
enum class Sparse { Low = -5, Mid = 3, High = 40 };
// The 9 shows that ToEnum returns a default-built object here and ignores its argument.
struct NotAnEnum {
  int value = 9;
};

}  // namespace

// A specialisation must stand in a namespace enclosing the template, so the unnamed one is closed
// before it and reopened for the tests.
template <>
struct EnumMembers<Three> {
  static constexpr std::array Values = {Three::A, Three::B, Three::C};
  static constexpr std::array<std::string_view, 3> Names = {"A", "B", "C"};
};
template <>
struct EnumMembers<Sparse> {
  // Out of numeric order, so the range must come from the smallest and largest values, not the
  // first and last. Names keeps this same order because EnumName matches by index.
  static constexpr std::array Values = {Sparse::Mid, Sparse::High, Sparse::Low};
  static constexpr std::array<std::string_view, 3> Names = {"Mid", "High", "Low"};
};

namespace {

TEST(EnumUtilsTest, ClampValueByIntEnumClampsToTheDeclaredRange) {
  struct Case {
    int value, three, sparse;
  };
  // -1 becomes 0 for Three but stays -1 for Sparse, whose range -5 to 40 includes numbers without
  // a member.
  for (const Case& c : {Case{-1, 0, -1}, Case{0, 0, 0}, Case{2, 2, 2}, Case{3, 2, 3}, Case{-9, 0, -5},
                        Case{99, 2, 40}}) {
    EXPECT_EQ(ClampValueByIntEnum<Three>(c.value), c.three) << c.value;
    EXPECT_EQ(ClampValueByIntEnum<Sparse>(c.value), c.sparse) << c.value;
  }
}

TEST(EnumUtilsTest, ToEnumAndEnumName) {
  EXPECT_EQ(ToEnum<Three>(1), Three::B);
  EXPECT_EQ(static_cast<int>(ToEnum<Three>(7)), 7);
  EXPECT_EQ(ToEnum<NotAnEnum>(3).value, 9);
  EXPECT_EQ(EnumName(Sparse::Low), "Low");
  EXPECT_EQ(EnumName(static_cast<Sparse>(4)), "");
}

TEST(StringExtensionsTest, CapitalizeRaisesOnlyTheFirstLetter) {
  EXPECT_EQ(Capitalize("hello world"), "Hello world");
  EXPECT_EQ(Capitalize("Ok"), "Ok");
  EXPECT_EQ(Capitalize("1st"), "1st");
  EXPECT_EQ(Capitalize("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9");      // été -> Été
  EXPECT_EQ(Capitalize("\xD0\xBC\xD0\xB8\xD1\x80"), "\xD0\x9C\xD0\xB8\xD1\x80");  // мир -> Мир
  EXPECT_THROW(Capitalize(""), std::out_of_range);
}

}  // namespace
}  // namespace BW::Utilities
