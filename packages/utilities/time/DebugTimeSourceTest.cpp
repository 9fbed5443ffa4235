/*
 * Feeds the debug clock a fixed device time and a controllable seconds counter, and checks the
 * real clock against itself.
 */
#include "utilities/time/DebugTimeSource.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "engine/time/TimeSpan.h"
#include "utilities/time/RealTimeSource.h"

namespace BW::Utilities {
namespace {

TEST(DebugTimeSourceTest, RunsAheadByTheTimeBeforeItsConstruction) {
  double sinceStartup = 2.0;
  const engine::DateTime device(2026, 3, 14, 23, 59, 58, engine::DateTimeKind::Local);
  DebugTimeSource clock([&] { return device; }, [&] { return sinceStartup; });

  // The clock reads the counter at each call, so 5 s is added in full, not the 3 s since
  // construction: 23:59:58 becomes 00:00:03 on 15 March.
  sinceStartup = 5.0;
  EXPECT_EQ(clock.Now(), device.AddSeconds(5));
  EXPECT_EQ(clock.Today(), engine::DateTime(2026, 3, 15));
  EXPECT_EQ(clock.Today().Kind(), engine::DateTimeKind::Unspecified);
}

TEST(DebugTimeSourceTest, UtcNowIsNowShiftedByTheZoneOffset) {
  const char* previous = std::getenv("TZ");
  // Copied because setenv may overwrite the storage getenv points to.
  const std::string saved = previous ? previous : "";
  setenv("TZ", "UTC-3", 1);  // POSIX sign: three hours east of UTC
  // Makes the C library take up the changed zone before local time is converted.
  tzset();
  const engine::DateTime device(2026, 7, 1, 12, 0, 0, engine::DateTimeKind::Local);
  DebugTimeSource clock([&] { return device; }, [] { return 0.0; });
  EXPECT_EQ(clock.Now() - clock.UtcNow(), engine::TimeSpan::FromHours(3));
  if (previous) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(RealTimeSourceTest, TodayIsTheDateOfNow) {
  RealTimeSource clock;
  const engine::DateTime now = clock.Now();
  const engine::DateTime today = clock.Today();
  // Guard the rare run across midnight by sampling again.
  EXPECT_TRUE(today == now.Date() || today == clock.Now().Date());
  EXPECT_EQ(today.TimeOfDay(), engine::TimeSpan());
}

}  // namespace
}  // namespace BW::Utilities
