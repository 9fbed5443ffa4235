/*
 * Checks the calendar and duration helpers against fixed dates, so results depend on neither the
 * clock nor the zone. Random numbers come from a scripted source that also records the bounds it
 * was asked for. The short format test loads its own locale into the shared localisation settings
 * and clears them at the end, because that state outlives the test.
 */
#include "utilities/time/TimeExtensions.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/localization/LocalizationSettings.h"
#include "engine/random/ScriptedRandom.h"

namespace BW::Utilities {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

TEST(TimeExtensionsTest, DayAndMonthBoundaries) {
  const DateTime morning(2024, 2, 10, 8, 30, 0, DateTimeKind::Utc);
  EXPECT_EQ(TimeExtensions::DayEnding(morning), DateTime(2024, 2, 10, 23, 59, 59, 999));
  // The comparison above passes although the kinds differ, so the kind needs a check of its own.
  EXPECT_EQ(TimeExtensions::DayEnding(morning).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(TimeExtensions::NextDay(TimeExtensions::DayEnding(morning)), DateTime(2024, 2, 11));
  EXPECT_EQ(TimeExtensions::NextDay(morning).Kind(), DateTimeKind::Utc);

  // 2024 is a leap year and 2023 is not, hence 29 and 28.
  EXPECT_EQ(TimeExtensions::LastDayOfMonth(morning), DateTime(2024, 2, 29));
  EXPECT_EQ(TimeExtensions::LastDayOfMonth(morning).Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(TimeExtensions::LastDayOfMonth(DateTime(2023, 2, 1)), DateTime(2023, 2, 28));
  EXPECT_EQ(TimeExtensions::MonthEnding(DateTime(2023, 2, 5)), DateTime(2023, 2, 28, 23, 59, 59, 999));
  EXPECT_EQ(TimeExtensions::FirstDayOfMonth(morning), DateTime(2024, 2, 1));
  EXPECT_EQ(TimeExtensions::NextMonth(DateTime(2023, 12, 15)), DateTime(2024, 1, 1));
}

TEST(TimeExtensionsTest, DayComparisonsLookAtCalendarDatesOnly) {
  const DateTime lateToday(2025, 6, 1, 23, 59, 0);
  EXPECT_TRUE(TimeExtensions::IsFutureDay(DateTime(2025, 6, 2, 0, 1, 0), lateToday));
  // 23:59 is later than midnight, but both fall on 1 June.
  EXPECT_FALSE(TimeExtensions::IsFutureDay(lateToday, DateTime(2025, 6, 1)));
  EXPECT_TRUE(TimeExtensions::IsSameDay(lateToday, DateTime(2025, 6, 1, 0, 0, 0, DateTimeKind::Utc)));
  EXPECT_FALSE(TimeExtensions::IsSameDay(lateToday, DateTime(2024, 6, 1)));
  EXPECT_EQ(TimeExtensions::GetDateByIsoFormat(DateTime(987, 3, 4)), "0987-03-04");
}

TEST(TimeExtensionsTest, RandomDrawsWholeSecondsInsideTheSpan) {
  const DateTime start(2025, 1, 1);
  engine::ScriptedRandom random;
  EXPECT_EQ(TimeExtensions::Random(random, start, start.AddMilliseconds(900)), start);
  // Under one second the span truncates to 0 and the method returns without drawing.
  EXPECT_TRUE(random.IntCalls().empty());

  random.QueueInt(42);
  EXPECT_EQ(TimeExtensions::Random(random, start, start.AddSeconds(100.5)), start.AddSeconds(42));
  // 100.5 s is cut to 100 before it is passed as the upper bound.
  EXPECT_EQ(random.IntCalls().back().max, 100);
}

TEST(TimeExtensionsTest, ClampHoldsTheDateInsideTheRange) {
  const DateTime start(2025, 1, 1);
  const DateTime end(2025, 1, 2);
  EXPECT_EQ(TimeExtensions::Clamp(DateTime(2024, 12, 31), start, end), start);
  EXPECT_EQ(TimeExtensions::Clamp(DateTime(2025, 3, 1), start, end), end);
  const DateTime inside = DateTime(2025, 1, 1, 10, 0, 0).AddTicks(12'345);  // 1.2345 ms
  // The result is rebuilt from an offset rounded to milliseconds, so 1.2345 ms comes back as 1 ms
  // even though the date was inside the range.
  EXPECT_EQ(TimeExtensions::Clamp(inside, start, end), DateTime(2025, 1, 1, 10, 0, 0, 1));
  EXPECT_THROW(TimeExtensions::Clamp(inside, end, start), std::invalid_argument);
}

TEST(TimeExtensionsTest, ShortTimeFormatPicksTheLargestUnitBelowADay) {
  auto& settings = engine::LocalizationSettings::Shared();
  settings.Clear();
  ASSERT_TRUE(settings.LoadLocale(R"({"code": "en", "tables": {"rating": [
      {"id": 46, "key": "timer.hours_minutes", "text": "{0}h {1}m"},
      {"id": 48, "key": "timer.seconds", "text": "{0}s"},
      {"id": 73, "key": "timer.minutes", "text": "{0}m"}]}})", "test"));
  // The keys are looked up without naming a table, so this one has to be the default.
  settings.SetDefaultTable("rating");

  EXPECT_EQ(TimeExtensions::GetShortTimeFormat(TimeSpan(1, 0, 5, 0)), "5m");  // the day is dropped
  EXPECT_EQ(TimeExtensions::GetShortTimeFormat(TimeSpan(0, 0, 45)), "45s");
  EXPECT_EQ(TimeExtensions::GetShortTimeFormat(TimeSpan(2, 3, 0)), "2h 3m");
  EXPECT_EQ(TimeExtensions::GetShortTimeFormat(TimeSpan(2, 3, 0), [](int v) { return "<" + std::to_string(v) + ">"; }),
            "<2>h <3>m");
  settings.Clear();
  settings.SetDefaultTable("general");
}

TEST(TimeConverterTest, ConvertToText) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 59.9996 rounds to 60.000 s and so carries into the minute, while 3599.4 keeps its fraction,
  // stays under an hour and prints as 59:59.
  for (const Case& c : {Case{307, "05:07"}, Case{3725, "1:02:05"}, Case{90000, "25:00:00"}, Case{59.9996f, "01:00"},
                        Case{0, "00:00"}, Case{-65, "01:05"}, Case{3599.4f, "59:59"}}) {
    EXPECT_EQ(TimeConverter::ConvertToText(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace BW::Utilities
