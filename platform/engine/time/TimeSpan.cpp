/*
 * Builds time spans from whole components or fractional amounts, and does arithmetic and text
 * output on a 64-bit tick count. The From* conversions pass through FromUnits, which rounds to
 * whole milliseconds, and then SaturatingTicks, which clamps to the representable range. The
 * operators clamp to the same two ends when a result does not fit.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Both limits are tested before the cast, as casting a floating-point value outside the integer
// range is undefined. Using >= also covers a long double too narrow to hold INT64_MAX, which then
// rounds up to 2^63.
TimeSpan SaturatingTicks(long double ticks) {
  if (ticks >= static_cast<long double>(INT64_MAX)) return TimeSpan::MaxValue();
  if (ticks <= static_cast<long double>(INT64_MIN)) return TimeSpan::MinValue();
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Every floating-point conversion goes through whole milliseconds, halves away from zero, so
// 59.9996 seconds is 60.000 and a timer text never shows 00:59 for a full minute.
TimeSpan FromUnits(double value, double millisecondsPerUnit) {
  // NaN compares false with both limits and would otherwise reach the integer cast.
  if (std::isnan(value)) return TimeSpan::Zero();
  const long double milliseconds = std::round(static_cast<long double>(value) * millisecondsPerUnit);
  return SaturatingTicks(milliseconds * TimeSpan::TicksPerMillisecond);
}

}  // namespace

// The tick constants are 64-bit, so the products are too: 90 minutes gives 54,000,000,000 ticks,
// beyond a 32-bit int.
TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
             milliseconds * TicksPerMillisecond) {}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, 1.0); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, 1000.0); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, 60'000.0); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, 3'600'000.0); }
TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, 86'400'000.0); }

TimeSpan TimeSpan::Duration() const {
  // Negating INT64_MIN would overflow, as 2^63 does not fit in a signed 64-bit value.
  if (ticks_ == INT64_MIN) return MaxValue();
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  std::int64_t sum = 0;
  // A sum can overflow only when both signs agree, so the sign of one operand tells which end was
  // passed.
  if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) return other.ticks_ > 0 ? MaxValue() : MinValue();
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  std::int64_t difference = 0;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) {
    // A difference overflows only with opposite signs, and taking away a negative span runs off
    // the top.
    return other.ticks_ < 0 ? MaxValue() : MinValue();
  }
  return TimeSpan(difference);
}

TimeSpan TimeSpan::operator-() const { return ticks_ == INT64_MIN ? MaxValue() : TimeSpan(-ticks_); }

std::string TimeSpan::ToString() const {
  // Work on the unsigned magnitude so MinValue prints instead of overflowing.
  const bool negative = ticks_ < 0;
  // Adding 1 before negating keeps INT64_MIN in signed range; the 1 goes back on in unsigned
  // arithmetic, giving 2^63.
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(ticks_ + 1)) + 1 : static_cast<std::uint64_t>(ticks_);
  const std::uint64_t days = magnitude / TicksPerDay;
  const std::uint64_t rest = magnitude % TicksPerDay;
  // The longest text, that of MinValue, has 26 characters.
  char buffer[64];
  int length = std::snprintf(buffer, sizeof buffer, "%s", negative ? "-" : "");
  if (days > 0) {
    length += std::snprintf(buffer + length, sizeof buffer - length, "%llu.", static_cast<unsigned long long>(days));
  }
  length += std::snprintf(buffer + length, sizeof buffer - length, "%02d:%02d:%02d",
                          static_cast<int>(rest / TicksPerHour), static_cast<int>(rest / TicksPerMinute % 60),
                          static_cast<int>(rest / TicksPerSecond % 60));
  // A second has 10,000,000 ticks, hence seven digits: half a second prints as .5000000.
  if (const auto fraction = rest % TicksPerSecond; fraction != 0) {
    std::snprintf(buffer + length, sizeof buffer - length, ".%07d", static_cast<int>(fraction));
  }
  return buffer;
}

}  // namespace engine
