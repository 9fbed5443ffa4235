/*
 * Checks DateTime against worked dates: splitting ticks into calendar parts, saturating
 * arithmetic, conversion between UTC and local time, the 64-bit binary form and ISO text. Tests
 * whose result depends on the local zone first pin it with a ScopedTimeZone, which changes the TZ
 * variable for the whole process and puts it back at the end of the scope. Because DateTime
 * equality ignores the kind, tests that care about the kind compare it separately. Expected local
 * values hold only under the pinned zone, so a zone switch inside a test must come before the
 * checks that rely on it.
 */
#include "engine/time/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine {
namespace {

// The offset in a POSIX rule is what must be added to local time to reach UTC, so CET-1 is one
// hour ahead of UTC. Summer time runs from the last Sunday of March at the default 02:00 to the
// last Sunday of October at 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind UTC, or four in summer time, which runs from the second Sunday of March to the
// first Sunday of November, both at the default 02:00.
constexpr const char* kUsEastern = "EST5EDT,M3.2.0,M11.1.0";
// Liberia kept a local mean time of -0:44:30 until 1972 (from the tz database on the machine).
constexpr const char* kMonrovia = "Africa/Monrovia";

// Pins the process's local zone with a POSIX rule (no zone database needed) and restores it after.
class ScopedTimeZone {
 public:
  // The old value is copied into a string before Set runs, since setenv may overwrite the storage
  // getenv points to.
  explicit ScopedTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) previous_ = previous;
    Set(zone);
  }
  ~ScopedTimeZone() {
    if (previous_) {
      Set(previous_->c_str());
    } else {
      // TZ was unset before, which is not the same as empty, so it is removed again.
      unsetenv("TZ");
      tzset();
    }
  }
  void Set(const char* zone) {
    setenv("TZ", zone, 1);
    // Makes the C library reread TZ, so later local time conversions see the new zone.
    tzset();
  }

 private:
  // Holds no value when TZ was not set at construction.
  std::optional<std::string> previous_;
};

TEST(DateTimeTest, CalendarComponentsAcrossTheRange) {
  struct Case {
    DateTime value;
    int year, month, day, hour, minute, second, millisecond;
    DayOfWeek dayOfWeek;
    int dayOfYear;
  };
  // Day 60 is reached in two ways: 31 + 29 on 29 February 2024, and 31 + 28 + 1 on 1 March 1900,
  // which is not a leap year. The first and last rows are the two ends of the range.
  const Case cases[] = {
      {DateTime(), 1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
      {DateTime(DateTime::UnixEpochTicks), 1970, 1, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 1},
      {DateTime(2024, 2, 29, 13, 14, 15, 16), 2024, 2, 29, 13, 14, 15, 16, DayOfWeek::Thursday, 60},
      {DateTime(2023, 12, 31), 2023, 12, 31, 0, 0, 0, 0, DayOfWeek::Sunday, 365},
      {DateTime(1900, 3, 1), 1900, 3, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 60},
      {DateTime::MaxValue(), 9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
  };
  for (const auto& c : cases) {
    // Names the failing row in the output, since the rows share the same checks.
    SCOPED_TRACE(c.value.ToIsoString());
    EXPECT_EQ(c.value.Year(), c.year);
    EXPECT_EQ(c.value.Month(), c.month);
    EXPECT_EQ(c.value.Day(), c.day);
    EXPECT_EQ(c.value.Hour(), c.hour);
    EXPECT_EQ(c.value.Minute(), c.minute);
    EXPECT_EQ(c.value.Second(), c.second);
    EXPECT_EQ(c.value.Millisecond(), c.millisecond);
    EXPECT_EQ(c.value.DayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(c.value.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(DateTime(c.year, c.month, c.day) , c.value.Date());
  }
}

// 1900 and 2000 pin the century rule: a year divisible by 100 is a leap year only if 400 divides
// it too. Components out of range throw rather than roll over, so 24:00:00 does not become the
// next midnight.
TEST(DateTimeTest, GregorianMonthLengthsAndInvalidComponents) {
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2023, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime::DaysInMonth(2023, 0), std::out_of_range);
}

TEST(DateTimeTest, ArithmeticKeepsKindClampsDaysAndSaturates) {
  const DateTime morning(2024, 2, 10, 8, 30, 0, DateTimeKind::Local);
  EXPECT_EQ(morning.Date(), DateTime(2024, 2, 10));
  EXPECT_EQ(morning.Date().Kind(), DateTimeKind::Local);
  EXPECT_EQ(morning.TimeOfDay(), TimeSpan(8, 30, 0));
  EXPECT_EQ(morning.Date().AddDays(1).AddMilliseconds(-1), DateTime(2024, 2, 10, 23, 59, 59, 999));
  EXPECT_EQ(morning.AddSeconds(0.0004), morning);  // below a millisecond: rounded away
  // From 08:00 on the 9th to 08:30 on the 10th is 1 day and 30 minutes; the four-argument TimeSpan
  // starts with days.
  EXPECT_EQ(morning - DateTime(2024, 2, 9, 8, 0, 0), TimeSpan(1, 0, 30, 0));

  // A day missing from the target month becomes that month's last day, so 31 January plus one
  // month is 29 February in 2024. The time of day is kept, as the 07:00 case shows.
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2023, 3, 31, 7, 0, 0).AddMonths(-1), DateTime(2023, 2, 28, 7, 0, 0));
  EXPECT_EQ(DateTime(2023, 12, 15).AddMonths(1), DateTime(2024, 1, 15));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));

  // Results past either end stop at that end instead of throwing. For December 9999 plus a month
  // that is MaxValue itself, not 31 December at midnight, and the kind survives the clamp.
  EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue() - TimeSpan::FromSeconds(1), DateTime::MinValue());
  EXPECT_EQ(DateTime(9999, 12, 1).AddMonths(1), DateTime::MaxValue());
  EXPECT_EQ(DateTime(1, 1, 1, DateTimeKind::Utc).AddYears(-1).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime(-5), DateTime::MinValue());
}

TEST(DateTimeTest, EqualityAndOrderIgnoreTheKind) {
  const DateTime utc(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc);
  // SpecifyKind relabels the value without shifting its ticks, so the two still compare equal.
  EXPECT_EQ(utc, DateTime::SpecifyKind(utc, DateTimeKind::Local));
  EXPECT_LT(utc, utc.AddTicks(1));
}

TEST(DateTimeTest, LocalConversionsFollowTheProcessZone) {
  ScopedTimeZone zone(kCentralEurope);
  struct Case {
    DateTime utc;
    DateTime local;
  };
  const Case cases[] = {
      {DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc), DateTime(2024, 1, 15, 13, 0, 0, DateTimeKind::Local)},
      {DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc), DateTime(2024, 7, 15, 14, 0, 0, DateTimeKind::Local)},
      // The night the clocks go forward: 01:00 UTC is already 03:00 summer time.
      {DateTime(2024, 3, 31, 1, 0, 0, DateTimeKind::Utc), DateTime(2024, 3, 31, 3, 0, 0, DateTimeKind::Local)},
      {DateTime(2024, 12, 31, 23, 30, 0, DateTimeKind::Utc), DateTime(2025, 1, 1, 0, 30, 0, DateTimeKind::Local)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utc.ToIsoString());
    const DateTime local = c.utc.ToLocalTime();
    EXPECT_EQ(local, c.local);
    // The comparison above ignores the kind, so right ticks under a wrong label are caught only
    // here.
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    const DateTime back = local.ToUniversalTime();
    EXPECT_EQ(back, c.utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
  }
  // Unspecified counts as UTC going to local, and as local going to UTC.
  const DateTime plain(2024, 1, 15, 12, 0, 0);
  // In winter the zone is one hour ahead, so the same 12:00 gives 13:00 in one direction and 11:00
  // in the other.
  EXPECT_EQ(plain.ToLocalTime(), DateTime(2024, 1, 15, 13, 0, 0));
  EXPECT_EQ(plain.ToUniversalTime(), DateTime(2024, 1, 15, 11, 0, 0));
  EXPECT_EQ(DateTime(2024, 7, 1, DateTimeKind::Local).LocalOffset(), TimeSpan(2, 0, 0));

  const DateTime now = DateTime::Now();
  EXPECT_EQ(now.Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  // The clock is read at two different moments, so the values are compared with a tolerance, and
  // Duration() drops the sign of the gap.
  EXPECT_LT((DateTime::UtcNow() - now.ToUniversalTime()).Duration(), TimeSpan::FromSeconds(5));
  EXPECT_EQ(DateTime::Today().TimeOfDay(), TimeSpan::Zero());
}

TEST(DateTimeTest, BinaryFormPutsTheKindInTheTopBitsAndStoresLocalAsUtc) {
  ScopedTimeZone zone(kCentralEurope);
  const DateTime utc(2024, 1, 1, 10, 0, 0, DateTimeKind::Utc);
  // UTC is kind 1, placed at bit 62. Ticks up to the end of year 9999 stay below that bit, so the
  // OR cannot disturb them. An unspecified value has kind 0 and is its bare tick count.
  EXPECT_EQ(utc.ToBinary(), utc.Ticks() | (std::int64_t{1} << 62));
  const DateTime plain(2024, 1, 1, 10, 0, 0);
  EXPECT_EQ(plain.ToBinary(), plain.Ticks());

  for (const DateTime value : {utc, plain, DateTime::MinValue(), DateTime::MaxValue()}) {
    const DateTime back = DateTime::FromBinary(value.ToBinary());
    EXPECT_EQ(back.Ticks(), value.Ticks());
    EXPECT_EQ(back.Kind(), value.Kind());
  }

  const DateTime summerLocal(2024, 7, 15, 14, 0, 0, DateTimeKind::Local);
  const std::int64_t binary = summerLocal.ToBinary();
  EXPECT_LT(binary, 0) << "local kind (2) sets the sign bit";
  EXPECT_EQ(static_cast<std::uint64_t>(binary) >> 62, 2u);
  // 14:00 summer time is 12:00 UTC, and the low 62 bits hold the ticks of that UTC time.
  EXPECT_EQ(binary & 0x3FFF'FFFF'FFFF'FFFFLL, DateTime(2024, 7, 15, 12, 0, 0).Ticks());
  const DateTime read = DateTime::FromBinary(binary);
  EXPECT_EQ(read, summerLocal);
  EXPECT_EQ(read.Kind(), DateTimeKind::Local);
  // Both top-bit patterns of local time read back as local.
  EXPECT_EQ(DateTime::FromBinary(binary | (std::int64_t{1} << 62)), summerLocal);

  // Read in another zone, the same instant comes back as that zone's local time.
  zone.Set(kUsEastern);
  // The stored 12:00 UTC is four hours ahead of US Eastern summer time, hence 08:00.
  EXPECT_EQ(DateTime::FromBinary(binary), DateTime(2024, 7, 15, 8, 0, 0, DateTimeKind::Local));

  // East of UTC, the first half hour of year 1 is before year 1 in UTC; it must still round-trip.
  zone.Set(kCentralEurope);
  const DateTime earliest(1, 1, 1, 0, 30, 0, DateTimeKind::Local);
  const std::int64_t wrapped = earliest.ToBinary();
  // 00:30 at one hour ahead of UTC lies 30 minutes before tick 0, a negative count whose own top
  // two bits are both set. The kind bits must still read 2 and not 3, so the count has to be cut
  // to 62 bits.
  EXPECT_EQ(static_cast<std::uint64_t>(wrapped) >> 62, 2u);
  EXPECT_EQ(DateTime::FromBinary(wrapped), earliest);
}

TEST(DateTimeTest, IsoTextCarriesTheKindAndOnlyNeededFractionDigits) {
  ScopedTimeZone zone(kCentralEurope);
  // The offset is the one in force on that date, +01:00 in December and +02:00 in June. UTC ends
  // in Z, and an unspecified value has no suffix.
  EXPECT_EQ(DateTime(2026, 12, 21, 0, 0, 0, DateTimeKind::Local).ToIsoString(), "2026-12-21T00:00:00+01:00");
  EXPECT_EQ(DateTime(2026, 6, 21, 0, 0, 0, DateTimeKind::Local).ToIsoString(), "2026-06-21T00:00:00+02:00");
  EXPECT_EQ(DateTime(2024, 2, 10, 23, 59, 59, 999, DateTimeKind::Utc).ToIsoString(), "2024-02-10T23:59:59.999Z");
  // One tick is 100 nanoseconds, the seventh fraction digit, so the leading zeros matter.
  EXPECT_EQ(DateTime(2024, 2, 10).AddTicks(1).ToIsoString(), "2024-02-10T00:00:00.0000001");
  zone.Set(kUsEastern);
  EXPECT_EQ(DateTime(2024, 1, 5, 9, 0, 0, DateTimeKind::Local).ToIsoString(), "2024-01-05T09:00:00-05:00");
}

TEST(DateTimeTest, AnOffsetWithSecondsIsWrittenAndReadWhole) {
  ScopedTimeZone zone(kMonrovia);
  const DateTime local(1960, 6, 1, 12, 0, 0, DateTimeKind::Local);
  // Stops the test when the zone data is absent, because the Monrovia values below depend on this
  // offset.
  ASSERT_EQ(local.LocalOffset(), -TimeSpan(0, 44, 30)) << "tz database without Africa/Monrovia?";
  EXPECT_EQ(local.ToIsoString(), "1960-06-01T12:00:00-00:44:30");
  const auto read = DateTime::ParseIso(local.ToIsoString());
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, local);
  // Local time is 44 minutes 30 seconds behind UTC, so noon there is 12:44:30 UTC.
  EXPECT_EQ(read->ToUniversalTime(), DateTime(1960, 6, 1, 12, 44, 30, DateTimeKind::Utc));
  // A local time at offset zero is written +00:00, not Z, which keeps it distinct from the UTC
  // kind.
  EXPECT_EQ(DateTime(1980, 6, 1, 12, 0, 0, DateTimeKind::Local).ToIsoString(), "1980-06-01T12:00:00+00:00");

  // Elsewhere the text still names that instant, and whole-minute offsets keep their short form.
  zone.Set(kCentralEurope);
  // 12:44:30 UTC plus one hour is 13:44:30, whether or not the offset has colons. June 1960 is
  // expected at the standard +01:00, not at summer time.
  EXPECT_EQ(DateTime::ParseIso("1960-06-01T12:00:00-00:44:30"), DateTime(1960, 6, 1, 13, 44, 30));
  EXPECT_EQ(DateTime::ParseIso("1960-06-01T12:00:00-004430"), DateTime(1960, 6, 1, 13, 44, 30));
  EXPECT_EQ(DateTime(1960, 6, 1, 12, 0, 0, DateTimeKind::Local).ToIsoString(), "1960-06-01T12:00:00+01:00");
  // An offset's seconds stop at 59 and need two digits once their colon is there.
  for (const char* bad : {"1960-06-01T12:00:00-00:44:60", "1960-06-01T12:00:00-00:44:3", "1960-06-01T12:00:00-00:44:"}) {
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
  }
}

TEST(DateTimeTest, ParseIsoReadsWhatToIsoStringWritesAndRejectsTheRest) {
  ScopedTimeZone zone(kCentralEurope);
  for (const DateTime value : {DateTime(2026, 12, 21, 0, 0, 0, DateTimeKind::Local),
                               DateTime(2024, 2, 10, 23, 59, 59, 999, DateTimeKind::Utc),
                               DateTime(2024, 2, 10).AddTicks(1234567)}) {
    const auto parsed = DateTime::ParseIso(value.ToIsoString());
    ASSERT_TRUE(parsed) << value.ToIsoString();
    EXPECT_EQ(parsed->Ticks(), value.Ticks());
    EXPECT_EQ(parsed->Kind(), value.Kind());
  }

  // An offset names an instant; it is read as this zone's local time.
  const auto india = DateTime::ParseIso("2024-01-10T17:30:00+05:30");
  ASSERT_TRUE(india);
  EXPECT_EQ(india->Kind(), DateTimeKind::Local);
  // 17:30 less 5:30 is 12:00 UTC, which is 13:00 in this zone.
  EXPECT_EQ(*india, DateTime(2024, 1, 10, 13, 0, 0));
  // ParseIso returns an optional, and an empty one equals no DateTime, so a failed parse fails
  // these checks without being dereferenced.
  EXPECT_EQ(DateTime::ParseIso("2024-01-10"), DateTime(2024, 1, 10));
  EXPECT_EQ(DateTime::ParseIso("2024-01-10T07:05"), DateTime(2024, 1, 10, 7, 5, 0));
  // Digits past the seventh are cut off, not rounded: .123456789 gives 1234567 ticks, where
  // rounding would give 1234568.
  EXPECT_EQ(DateTime::ParseIso("2024-01-10T07:05:00.123456789Z"), DateTime(2024, 1, 10, 7, 5, 0).AddTicks(1234567));

  for (const char* bad : {"", "abc", "2024-02-30", "2024-2-01", "2024-02-10T25:00", "2024-02-10T10:60",
                          "2024-02-10T10:00:00.", "2024-02-10T10:00+1", "2024-02-10T10:00:00Zjunk",
                          "2024-02-10T10:00:00+24:00", "0000-01-01", "2024-02-10 x"}) {
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
  }
}

// West of UTC the last hours of 9999, east of it the first of year 1, are instants outside the
// range; their local times are inside it and must come back from the text written for them.
TEST(DateTimeTest, LocalTimesAtTheEndsOfTheRangeReadBackFromTheirText) {
  struct Case {
    const char* zone;
    DateTime value;
  };
  // On these dates the zones are five hours behind UTC and one hour ahead. 20:00 on the last day
  // is 01:00 UTC in year 10000, and 00:30 on the first day is 23:30 UTC on the day before the
  // range starts.
  for (const Case& c : {Case{kUsEastern, DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Local)},
                        Case{kUsEastern, DateTime(9999, 12, 31, 20, 0, 0, DateTimeKind::Local)},
                        Case{kCentralEurope, DateTime(1, 1, 1, 0, 30, 0, DateTimeKind::Local)},
                        Case{kCentralEurope, DateTime::SpecifyKind(DateTime::MinValue(), DateTimeKind::Local)}}) {
    // Built anew in each pass, so the zone is restored before the next row sets its own.
    ScopedTimeZone zone(c.zone);
    const std::string text = c.value.ToIsoString();
    const auto parsed = DateTime::ParseIso(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->Ticks(), c.value.Ticks()) << c.zone << " " << text;
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local) << text;
  }
}

}  // namespace
}  // namespace engine
