/*
 * Checks the rounding, saturation, component and text rules of TimeSpan with fixed amounts.
 * Rounding is compared in exact ticks, while the Total* values use a floating-point comparison.
 * The extremes get their own cases because going past them, or negating the lowest, does not fit
 * in 64 bits.
 */
#include "engine/time/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(TimeSpanTest, FloatingConversionsRoundToTheMillisecondHalvesAwayFromZero) {
  struct Case {
    TimeSpan span;
    std::int64_t milliseconds;
  };
  // 59.9996 seconds is 59,999.6 ms and rounds up to 60,000, while 59.9994 is 59,999.4 ms and
  // rounds down. The last row exceeds one day by less than 0.01 ms, which rounding removes.
  const Case cases[] = {
      {TimeSpan::FromSeconds(59.9996), 60'000},  {TimeSpan::FromSeconds(59.9994), 59'999},
      {TimeSpan::FromMilliseconds(2.5), 3},      {TimeSpan::FromMilliseconds(-2.5), -3},
      {TimeSpan::FromMilliseconds(0.49), 0},     {TimeSpan::FromMinutes(1.5), 90'000},
      {TimeSpan::FromHours(-0.5), -1'800'000},   {TimeSpan::FromDays(1.0000000001), 86'400'000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span.Ticks(), c.milliseconds * TimeSpan::TicksPerMillisecond) << c.milliseconds;
  }
}

TEST(TimeSpanTest, OutOfRangeAmountsSaturateAndNanIsZero) {
  EXPECT_EQ(TimeSpan::FromSeconds(1e300), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromDays(-1e300), TimeSpan::MinValue());
  EXPECT_EQ(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), TimeSpan::Zero());
  EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
  EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue().Duration(), TimeSpan::MaxValue());
}

TEST(TimeSpanTest, ComponentsTruncateTowardZeroAndKeepTheSign) {
  const TimeSpan span(1, 2, 3, 4, 5);
  // Running the span in both signs shows that the components mirror each other; flooring would
  // give -2 days for the negative one.
  for (const TimeSpan s : {span, -span}) {
    const int sign = s < TimeSpan::Zero() ? -1 : 1;
    EXPECT_EQ(s.Days(), sign * 1);
    EXPECT_EQ(s.Hours(), sign * 2);
    EXPECT_EQ(s.Minutes(), sign * 3);
    EXPECT_EQ(s.Seconds(), sign * 4);
    EXPECT_EQ(s.Milliseconds(), sign * 5);
    EXPECT_EQ(s.Duration(), span);
  }
  // Hours wrap at a day while TotalHours does not: 90,000 seconds is 1 day 1 hour, 25 total hours.
  const TimeSpan long_ = TimeSpan::FromSeconds(90'000);
  EXPECT_EQ(long_.Hours(), 1);
  EXPECT_DOUBLE_EQ(long_.TotalHours(), 25.0);
  EXPECT_DOUBLE_EQ(TimeSpan(0, 90, 0).TotalMinutes(), 90.0);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMilliseconds(1500).TotalSeconds(), 1.5);
}

TEST(TimeSpanTest, ToStringShowsDaysAndFractionOnlyWhenPresent) {
  EXPECT_EQ(TimeSpan::Zero().ToString(), "00:00:00");
  // 500 ms is 5,000,000 ticks, printed with all seven digits.
  EXPECT_EQ(TimeSpan(1, 2, 3, 4, 500).ToString(), "1.02:03:04.5000000");
  EXPECT_EQ(TimeSpan::FromSeconds(-90).ToString(), "-00:01:30");
  // The magnitude here is 2^63 ticks, one more than a signed 64-bit value can hold.
  EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
}

}  // namespace
}  // namespace engine
