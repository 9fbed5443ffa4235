#pragma once
// Calendar date and time with 100-nanosecond ticks since 0001-01-01 00:00 (proleptic Gregorian)
// and a kind telling whether the value is local time, UTC, or unspecified.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace engine {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : std::uint8_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// DateTime: a value type. The range is 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999;
// arithmetic that would leave it saturates at MinValue/MaxValue and keeps the kind. Comparison and
// equality look at the ticks only, never at the kind. Local time conversions use the process's
// POSIX time zone (TZ / localtime_r), so a test may pin the zone with setenv("TZ", ...) + tzset().
class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00

  // 0001-01-01 00:00, Unspecified.
  constexpr DateTime() = default;
  // Ticks outside [0, MaxTicks] are clamped into the range.
  constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
  // Calendar components; a component out of its range is a programming error (std::out_of_range).
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() { return DateTime(0); }
  static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

  // The system clock: local time (Local kind), UTC (Utc kind), and local midnight today (Local).
  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today();

  static bool IsLeapYear(int year);
  // 28..31 by the Gregorian calendar; a month outside 1..12 is a programming error (std::out_of_range).
  static int DaysInMonth(int year, int month);
  // The same ticks with another kind; no conversion.
  static constexpr DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

  constexpr std::int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  // Midnight of the same day, same kind.
  DateTime Date() const;
  TimeSpan TimeOfDay() const;
  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfYear() const;
  engine::DayOfWeek DayOfWeek() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;

  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(std::int64_t ticks) const;
  // Fractional amounts are rounded to the millisecond, as TimeSpan::From* does.
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  // Calendar months and years; the day is clamped to the target month's length (Jan 31 + 1 month = Feb 28/29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
  DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }

  constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  constexpr std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

  // Local kind is returned as is; Utc and Unspecified are taken as UTC and converted.
  DateTime ToLocalTime() const;
  // Utc kind is returned as is; Local and Unspecified are taken as local time and converted.
  DateTime ToUniversalTime() const;
  // The local zone's offset from UTC at this instant (the value is read as local when its kind is
  // Local or Unspecified, as UTC when Utc).
  TimeSpan LocalOffset() const;

  // The 64-bit stored form: ticks in the low 62 bits, the kind in the top two. A Local value is
  // stored as its UTC ticks and comes back from FromBinary as local time in the zone of the reader.
  std::int64_t ToBinary() const;
  static DateTime FromBinary(std::int64_t data);

  // Seconds since 1970-01-01 00:00 of these ticks, floor-rounded; the kind is not looked at.
  std::int64_t ToUnixTimeSeconds() const;
  static DateTime FromUnixTimeSeconds(std::int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);

  // ISO 8601: "yyyy-MM-ddTHH:mm:ss[.fffffff]" with fractional digits only when not zero (trailing
  // zeros dropped), then "Z" for Utc, the local offset ("+01:00", or "-00:44:30" for an offset
  // with seconds) for Local, nothing for Unspecified.
  std::string ToIsoString() const;
  // Reads "yyyy-MM-dd" or "yyyy-MM-ddTHH:mm[:ss[.f...]]" with an optional "Z" (Utc kind) or
  // "+HH:mm[:ss]" / "-HH:mm[:ss]" offset, colons optional ("+HHmm[ss]"), converted to Local kind;
  // nothing after gives Unspecified.
  // Anything else, including out-of-range components, gives nullopt.
  static std::optional<DateTime> ParseIso(std::string_view text);

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
