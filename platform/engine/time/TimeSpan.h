#pragma once
// A signed length of time counted in 100-nanosecond ticks, the unit DateTime uses.

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

// TimeSpan: a value type over a signed tick count. Components (Days, Hours, ...) are truncated
// toward zero and carry the span's sign; Total* give the whole span in one unit. Conversions from
// a floating-point amount round to the nearest whole millisecond, halves away from zero, and
// saturate at MinValue/MaxValue instead of overflowing (NaN gives Zero).
class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  // hours:minutes:seconds, each may be negative or out of its usual range (90 minutes is fine).
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
  static TimeSpan FromMilliseconds(double milliseconds);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromDays(double days);

  constexpr std::int64_t Ticks() const { return ticks_; }
  // Whole days; may exceed any calendar unit.
  constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  // 0..23 (or -23..0 for a negative span); whole days are not counted.
  constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
  constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

  double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  // The absolute length (MinValue saturates to MaxValue).
  TimeSpan Duration() const;

  // Arithmetic saturates at MinValue/MaxValue.
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const;
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]", for logs and messages.
  std::string ToString() const;

 private:
  std::int64_t ticks_ = 0;
};

}  // namespace engine
