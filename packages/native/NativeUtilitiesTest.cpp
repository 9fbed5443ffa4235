#include "native/NativeUtilities.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "native/DesktopShim.h"

namespace BW::Native {
namespace {

// The only test in this binary that touches the process-wide shim.
TEST(NativeUtilitiesTest, TwoThreadsRacingToTheFirstUseMakeOneShim) {
  std::atomic<int> made{0};
  ASSERT_TRUE(NativeUtilities::SetFactory([&made] {
    ++made;
    DesktopShim::Settings settings;
    settings.buildNumber = "77";
    return std::make_shared<DesktopShim>(settings);
  }));
  const INativeShim* seen[2] = {nullptr, nullptr};
  std::thread a([&] { seen[0] = NativeUtilities::Instance().get(); });
  std::thread b([&] { seen[1] = NativeUtilities::Instance().get(); });
  a.join();
  b.join();
  EXPECT_EQ(made.load(), 1);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(NativeUtilities::AppBuildNumber(), "77");
  EXPECT_FALSE(NativeUtilities::SetFactory({}));  // too late once made
}

}  // namespace
}  // namespace BW::Native
