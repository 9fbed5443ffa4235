/*
 * Checks RunTool's exit code and error text for a body that returns, one that throws a standard
 * exception and one that throws an int.
 */
#include "utilities/ExceptionText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace BW::Utilities {
namespace {

TEST(ExceptionTextTest, AToolEndsWithItsCodeOrWithTheEscapedExceptionNamed) {
  std::ostringstream err;
  EXPECT_EQ(RunTool("tool", [] { return 3; }, err), 3);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(RunTool("tool", []() -> int { throw std::out_of_range("row 9"); }, err), 1);
  EXPECT_EQ(RunTool("tool", []() -> int { throw 7; }, err), 1);
  // Both failures append to the same stream.
  EXPECT_EQ(err.str(), "tool: std::out_of_range: row 9\ntool: unknown exception\n");
}

}  // namespace
}  // namespace BW::Utilities
