/*
 * Records the log while two links are handled and compares it line by line.
 */
#include "servicemenu/NullServiceMenu.h"

#include <gtest/gtest.h>

#include "utilities/logging/ScopedLogRecording.h"

namespace BW::ServiceMenu {
namespace {

TEST(NullServiceMenuTest, SaysOnceItIsNotBuiltAndLogsEveryLinkItIgnores) {
  // Created before the links are handled so that their lines are captured.
  Utilities::ScopedLogRecording logs;
  NullServiceMenu menu;
  EXPECT_FALSE(menu.Handle("slidepaint://a"));
  EXPECT_FALSE(menu.Handle("slidepaint://b"));
  using Line = Utilities::ScopedLogRecording::Line;
  // An exact comparison: the warning comes before the first link's line, and a repeat for the
  // second link would fail.
  EXPECT_EQ(logs.Lines(), (std::vector<Line>{{Utilities::LogLevel::Warn, "IServiceMenu is not built yet"},
                                             {Utilities::LogLevel::Info, "Deep link ignored: slidepaint://a"},
                                             {Utilities::LogLevel::Info, "Deep link ignored: slidepaint://b"}}));
}

}  // namespace
}  // namespace BW::ServiceMenu
