/*
 * Turns tick counts into calendar fields and back, shifts them between UTC and local time, and
 * packs them into 64 bits or ISO text. Date work runs through a day number counted from 1970:
 * DaysFromCivil and CivilFromDays are inverses, and DaysTo1970 moves between that count and the
 * ticks' own origin in year 1. Zone work runs through OffsetAtUtc and OffsetAtLocal, which differ
 * in how they read the ticks, so each conversion has to pick the one that matches its input. Both
 * depend on the process's time zone, the one piece of state outside the values. Sums that can
 * leave the range are clamped before a DateTime is built.
 */
#include "engine/time/DateTime.h"

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::int64_t TicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
// The low 62 bits. MaxTicks is below 2^62, so ticks and the two kind bits never overlap.
constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr std::uint64_t LocalFlag = 0x8000'0000'0000'0000ULL;
// 2^62, one more than TicksMask: the amount added to negative UTC ticks to make them fit the
// 62-bit field.
constexpr std::int64_t TicksCeiling = 0x4000'0000'0000'0000LL;
constexpr std::int64_t DaysTo1970 = 719'162;  // 0001-01-01 .. 1970-01-01

// Tick sums that may leave the int64 range are done wide and then clamped.
__extension__ typedef __int128 Wide;

struct Civil {
  int year;
  int month;
  int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithms).
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day falls at the very end of its year.
  year -= month <= 2;
  // An era is 400 years, or 146'097 days, after which the calendar repeats. The - 399 makes the
  // division round down for negative years.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = static_cast<int>(year - era * 400);
  // The 153 formula gives the days before a month counted from March: March 0, April 31, January
  // 306.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719'468 is the day number of 1970-01-01 counted from 0000-03-01. For that date the era is 4
  // and dayOfEra 135'080, so 584'388 + 135'080 - 719'468 gives 0.
  return era * 146'097 + dayOfEra - 719'468;
}

// Inverse of DaysFromCivil, using the same eras and years that start in March.
Civil CivilFromDays(std::int64_t days) {
  days += 719'468;
  const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
  const int dayOfEra = static_cast<int>(days - era * 146'097);
  // The three corrections take out leap days before dividing by 365. On the last day of an era,
  // 146'096, a plain division would give year 400; corrected to 145'999 it gives 399.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  // Shifted months 0 to 9 are March to December; 10 and 11 are January and February, which is why
  // the next step adds a year back for them.
  const int month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const int year = static_cast<int>(yearOfEra + era * 400) + (month <= 2);
  return {year, month, day};
}

// Rounds toward minus infinity, where C++ division rounds toward zero. One tick before 1970 must
// belong to second -1, not to second 0.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Clamps while the value is still wide; narrowing first could wrap an overflowing sum into a
// plausible date.
std::int64_t ClampTicks(Wide ticks) {
  return static_cast<std::int64_t>(std::clamp<Wide>(ticks, 0, DateTime::MaxTicks));
}

// Throws on a component out of range instead of carrying it over. The month is tested before the
// day because DaysInMonth needs a valid month.
std::int64_t TicksFromComponents(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  if (year < 1 || year > 9999) throw std::out_of_range("DateTime: year out of range");
  if (month < 1 || month > 12) throw std::out_of_range("DateTime: month out of range");
  if (day < 1 || day > DateTime::DaysInMonth(year, month)) throw std::out_of_range("DateTime: day out of range");
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    throw std::out_of_range("DateTime: time of day out of range");
  }
  const std::int64_t days = DaysFromCivil(year, month, day) + DaysTo1970;
  return days * TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
         second * TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// UTC offset, in seconds, of the local zone at a UTC instant.
long OffsetAtUtc(std::int64_t utcTicks) {
  // Floor division keeps instants before 1970 in the right second.
  const std::time_t seconds = FloorDiv(utcTicks - DateTime::UnixEpochTicks, TicksPerSecond);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

// UTC offset, in seconds, the local zone applies to a local wall-clock time. mktime settles
// ambiguous and skipped times (daylight-saving changes) the way the C library does.
long OffsetAtLocal(std::int64_t localTicks) {
  const std::int64_t wallSeconds = FloorDiv(localTicks - DateTime::UnixEpochTicks, TicksPerSecond);
  const std::time_t wall = wallSeconds;
  // gmtime_r only splits the wall time into fields, with no zone shift. mktime then reads those
  // same fields as local time, and the gap between the two counts is the offset: wall 12:00 in a
  // UTC+1 zone comes back as 11:00 UTC, giving 3600.
  std::tm broken{};
  if (gmtime_r(&wall, &broken) == nullptr) return 0;
  // gmtime_r leaves this at 0, which would claim standard time; -1 lets mktime decide whether
  // daylight saving applies.
  broken.tm_isdst = -1;
  const std::time_t utc = mktime(&broken);
  return static_cast<long>(wallSeconds - utc);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks_(TicksFromComponents(year, month, day, hour, minute, second, millisecond)), kind_(kind) {}

DateTime DateTime::UtcNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // A tick is 100 ns, so the last two digits of the nanoseconds are dropped.
  return DateTime(UnixEpochTicks + static_cast<std::int64_t>(now.tv_sec) * TicksPerSecond + now.tv_nsec / 100,
                  DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

// 2000 is a leap year, 1900 is not.
bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw std::out_of_range("DateTime::DaysInMonth: month out of range");
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Ticks are never negative, so the remainder is exactly the time since midnight.
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % TicksPerDay); }
int DateTime::Year() const { return CivilFromDays(ticks_ / TicksPerDay - DaysTo1970).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / TicksPerDay - DaysTo1970).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TicksPerDay - DaysTo1970).day; }
// Subtracts the day number of 1 January of the same year; the + 1 makes that day 1, not 0.
int DateTime::DayOfYear() const {
  const std::int64_t days = ticks_ / TicksPerDay - DaysTo1970;
  return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}
// The + 1 is there because Sunday is 0 in the enum, so day 0 must give 1. For 1970-01-01, 719'163
// % 7 is 4, Thursday.
DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<engine::DayOfWeek>((ticks_ / TicksPerDay + 1) % 7);
}
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
// The sum is made in 128 bits, so even the extreme int64 amounts saturate instead of overflowing.
// Add and the other span-based methods end here.
DateTime DateTime::AddTicks(std::int64_t ticks) const {
  return DateTime(ClampTicks(static_cast<Wide>(ticks_) + ticks), kind_);
}
DateTime DateTime::AddMilliseconds(double milliseconds) const { return Add(TimeSpan::FromMilliseconds(milliseconds)); }
DateTime DateTime::AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
DateTime DateTime::AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
DateTime DateTime::AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
DateTime DateTime::AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

DateTime DateTime::AddMonths(int months) const {
  const Civil date = CivilFromDays(ticks_ / TicksPerDay - DaysTo1970);
  // Months counted from year 0, so January of year 1 is 12, the lowest index allowed. 2024-01-31
  // plus one month gives 24'289, which splits into year 2024 and month 2, and the day drops from
  // 31 to 29.
  const std::int64_t monthIndex = static_cast<std::int64_t>(date.year) * 12 + (date.month - 1) + months;
  // Saturating replaces the whole value, time of day included.
  if (monthIndex < 12) return DateTime(0, kind_);
  if (monthIndex >= 10'000 * 12) return DateTime(MaxTicks, kind_);
  const int year = static_cast<int>(monthIndex / 12);
  const int month = static_cast<int>(monthIndex % 12) + 1;
  const int day = std::min(date.day, DaysInMonth(year, month));
  return DateTime((DaysFromCivil(year, month, day) + DaysTo1970) * TicksPerDay + ticks_ % TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
  // Any larger step leaves the range from any start, and stopping here keeps years * 12 from
  // overflowing int.
  if (years > 10'000 || years < -10'000) return DateTime(years > 0 ? MaxTicks : 0, kind_);
  return AddMonths(years * 12);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ClampTicks(static_cast<Wide>(ticks_) + OffsetAtUtc(ticks_) * TicksPerSecond),
                  DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // The offset is looked up by wall time and subtracted, the reverse of ToLocalTime.
  return DateTime(ClampTicks(static_cast<Wide>(ticks_) - OffsetAtLocal(ticks_) * TicksPerSecond),
                  DateTimeKind::Utc);
}

TimeSpan DateTime::LocalOffset() const {
  const long seconds = kind_ == DateTimeKind::Utc ? OffsetAtUtc(ticks_) : OffsetAtLocal(ticks_);
  return TimeSpan(seconds * TicksPerSecond);
}

std::int64_t DateTime::ToBinary() const {
  if (kind_ == DateTimeKind::Local) {
    // Stored as UTC so the value means the same instant when read in another zone; ticks that fall
    // before year 1 after the shift wrap inside the 62 bits and are unwrapped by FromBinary.
    std::int64_t utcTicks = ticks_ - OffsetAtLocal(ticks_) * TicksPerSecond;
    // Half past midnight on 0001-01-01 in a UTC+1 zone is 30 minutes before tick 0. Adding 2^62
    // keeps the top two bits clear for the flag.
    if (utcTicks < 0) utcTicks += TicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | LocalFlag);
  }
  // Unspecified gives top bits 00 and Utc 01; Local has already returned.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) |
                                   (static_cast<std::uint64_t>(kind_) << 62));
}

DateTime DateTime::FromBinary(std::int64_t data) {
  const auto bits = static_cast<std::uint64_t>(data);
  std::int64_t ticks = static_cast<std::int64_t>(bits & TicksMask);
  if ((bits & LocalFlag) != 0) {
    // Both top-bit patterns 10 and 11 are local time.
    if (ticks > TicksCeiling - TicksPerDay) ticks -= TicksCeiling;
    // Only the lookup uses clamped ticks. The sum keeps the negative value, so 30 minutes before
    // year 1 plus one hour comes back as 00:30.
    const std::int64_t offsetTicks = OffsetAtUtc(std::clamp<std::int64_t>(ticks, 0, MaxTicks)) * TicksPerSecond;
    return DateTime(ClampTicks(static_cast<Wide>(ticks) + offsetTicks), DateTimeKind::Local);
  }
  // The top bit is clear here, so the shift gives 0 or 1, Unspecified or Utc. The constructor
  // clamps ticks above MaxTicks.
  return DateTime(ticks, static_cast<DateTimeKind>(bits >> 62));
}

std::int64_t DateTime::ToUnixTimeSeconds() const { return FloorDiv(ticks_ - UnixEpochTicks, TicksPerSecond); }

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds, DateTimeKind kind) {
  return DateTime(ClampTicks(static_cast<Wide>(seconds) * TicksPerSecond + UnixEpochTicks), kind);
}

std::string DateTime::ToIsoString() const {
  const Civil date = CivilFromDays(ticks_ / TicksPerDay - DaysTo1970);
  char buffer[48];
  int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month,
                             date.day, Hour(), Minute(), Second());
  if (int fraction = static_cast<int>(ticks_ % TicksPerSecond); fraction != 0) {
    // Starts from all seven digits and drops trailing zeros. The width keeps the leading ones:
    // 50'000 ticks becomes 5 with three digits, written .005.
    int digits = 7;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    length += std::snprintf(buffer + length, sizeof buffer - length, ".%0*d", digits, fraction);
  }
  if (kind_ == DateTimeKind::Utc) {
    std::snprintf(buffer + length, sizeof buffer - length, "Z");
  } else if (kind_ == DateTimeKind::Local) {
    // Old local mean times have offsets with seconds (Monrovia, -00:44:30, until 1972); cut to
    // minutes the text would name another instant, so the seconds are written when there are any.
    const long offset = OffsetAtLocal(ticks_);
    // The sign is written on its own, since a negative offset would give negative remainders. For
    // -2670 the parts are 0, 44 and 30.
    const long magnitude = offset < 0 ? -offset : offset;
    length += std::snprintf(buffer + length, sizeof buffer - length, "%c%02ld:%02ld", offset < 0 ? '-' : '+',
                            magnitude / 3600, magnitude / 60 % 60);
    if (magnitude % 60 != 0) std::snprintf(buffer + length, sizeof buffer - length, ":%02ld", magnitude % 60);
  }
  return buffer;
}

namespace {

// Reads exactly count digits at position; false when they are not all digits.
bool ReadDigits(std::string_view text, std::size_t& position, int count, int& value) {
  // The position moves only after all digits have been read, so a failed read leaves it where it
  // was.
  if (position + count > text.size()) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[position + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  position += count;
  return true;
}

// Steps over one expected character and reports whether it was there, which lets the parser test
// optional separators.
bool Accept(std::string_view text, std::size_t& position, char expected) {
  if (position < text.size() && text[position] == expected) {
    ++position;
    return true;
  }
  return false;
}

}  // namespace

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  std::size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, at, 4, year) || !Accept(text, at, '-') || !ReadDigits(text, at, 2, month) ||
      !Accept(text, at, '-') || !ReadDigits(text, at, 2, day)) {
    return std::nullopt;
  }
  // These checks keep bad text from reaching the throwing code: the month is tested before
  // DaysInMonth uses it, and four digits cannot exceed 9999.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  std::int64_t fraction = 0;
  if (at < text.size() && (text[at] == 'T' || text[at] == 't' || text[at] == ' ')) {
    ++at;
    if (!ReadDigits(text, at, 2, hour) || !Accept(text, at, ':') || !ReadDigits(text, at, 2, minute)) {
      return std::nullopt;
    }
    if (Accept(text, at, ':')) {
      if (!ReadDigits(text, at, 2, second)) return std::nullopt;
      if (Accept(text, at, '.') || Accept(text, at, ',')) {
        // Seven digits are ticks; further digits are below our resolution and dropped.
        int digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
          if (digits < 7) fraction = fraction * 10 + (text[at] - '0');
          ++digits;
          ++at;
        }
        if (digits == 0) return std::nullopt;
        // Scales short fractions up to ticks: ".25" reads as 25 and is multiplied by ten five
        // times, giving 2'500'000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
      }
    }
    // 24:00 and a leap second of 60 are refused too.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  }
  const std::int64_t wallTicks = TicksFromComponents(year, month, day, hour, minute, second, 0) + fraction;
  // Has to come before the lines below, which read text[at] without a bounds check.
  if (at == text.size()) return DateTime(wallTicks, DateTimeKind::Unspecified);
  if ((text[at] == 'Z' || text[at] == 'z') && at + 1 == text.size()) return DateTime(wallTicks, DateTimeKind::Utc);
  if (text[at] != '+' && text[at] != '-') return std::nullopt;
  const bool negative = text[at++] == '-';
  int offsetHours = 0, offsetMinutes = 0, offsetSeconds = 0;
  if (!ReadDigits(text, at, 2, offsetHours)) return std::nullopt;
  if (at < text.size()) {
    // The first separator sets the style: after "+01:00" seconds need a colon too, after "+0100"
    // they must follow directly. Hours alone, as in "+01", are accepted.
    const bool extended = Accept(text, at, ':');
    if (!ReadDigits(text, at, 2, offsetMinutes)) return std::nullopt;
    if (at < text.size()) {
      if (extended && !Accept(text, at, ':')) return std::nullopt;
      if (!ReadDigits(text, at, 2, offsetSeconds)) return std::nullopt;
    }
  }
  if (at != text.size() || offsetHours > 23 || offsetMinutes > 59 || offsetSeconds > 59) return std::nullopt;
  // Taking the offset away from the wall time gives UTC: 12:00+02:00 is 10:00 UTC, which becomes
  // 11:00 Local in a UTC+1 zone.
  const std::int64_t offsetTicks =
      (negative ? -1 : 1) * (offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute +
                             offsetSeconds * TicksPerSecond);
  // The instant may lie just outside the range while its local time does not (the last hours of
  // 9999 west of UTC), so only the local time is clamped.
  const Wide utcTicks = static_cast<Wide>(wallTicks) - offsetTicks;
  return DateTime(ClampTicks(utcTicks + OffsetAtUtc(ClampTicks(utcTicks)) * static_cast<Wide>(TicksPerSecond)),
                  DateTimeKind::Local);
}

}  // namespace engine
