/*
 * Works out calendar boundaries, bounded dates and duration texts from the values passed in. No
 * clock is read and no state is kept here. The month helpers build on one another: MonthEnding and
 * NextMonth both start from LastDayOfMonth, so leap years are settled there by DaysInMonth.
 */
#include "utilities/time/TimeExtensions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "utilities/localization/LocalizationUtils.h"

namespace BW::Utilities {

using engine::DateTime;
using engine::TimeSpan;

DateTime TimeExtensions::NextDay(DateTime time) { return time.Date().AddDays(1); }

DateTime TimeExtensions::DayEnding(DateTime time) { return time.Date().AddDays(1).AddMilliseconds(-1); }

DateTime TimeExtensions::FirstDayOfMonth(DateTime time) { return DateTime(time.Year(), time.Month(), 1); }

DateTime TimeExtensions::LastDayOfMonth(DateTime time) {
  return DateTime(time.Year(), time.Month(), DateTime::DaysInMonth(time.Year(), time.Month()));
}

DateTime TimeExtensions::MonthEnding(DateTime time) { return DayEnding(LastDayOfMonth(time)); }

// The last day is already at midnight, so one more day lands on day 1, across a year end too: 31
// December 2023 gives 1 January 2024.
DateTime TimeExtensions::NextMonth(DateTime time) { return LastDayOfMonth(time).AddDays(1); }

DateTime TimeExtensions::Random(engine::IRandom& random, DateTime startDate, DateTime endDate) {
  const double seconds = std::trunc((endDate - startDate).TotalSeconds());
  // A reversed range gives a negative count that becomes 0, and the cap, about 68 years, keeps the
  // cast to int defined.
  const int span = static_cast<int>(std::clamp(seconds, 0.0, static_cast<double>(INT_MAX)));
  if (span == 0) return startDate;
  return startDate.AddSeconds(random.Range(0, span));
}

DateTime TimeExtensions::Clamp(DateTime date, DateTime startDate, DateTime endDate) {
  if (endDate < startDate) throw std::invalid_argument("Clamp needs endDate at or after startDate");
  const double offset = std::clamp((date - startDate).TotalSeconds(), 0.0, (endDate - startDate).TotalSeconds());
  return startDate + TimeSpan::FromSeconds(offset);
}

bool TimeExtensions::IsSameDay(DateTime lhs, DateTime rhs) {
  return lhs.Day() == rhs.Day() && lhs.Month() == rhs.Month() && lhs.Year() == rhs.Year();
}

bool TimeExtensions::IsFutureDay(DateTime day, DateTime origin) { return day.Date() > origin.Date(); }

std::string TimeExtensions::GetDateByIsoFormat(DateTime time) {
  return fmt::format("{:04}-{:02}-{:02}", time.Year(), time.Month(), time.Day());
}

std::string TimeExtensions::GetShortTimeFormat(TimeSpan time, const ValueFormatter& valueFormatter) {
  const auto format = [&](int value) { return valueFormatter ? valueFormatter(value) : std::to_string(value); };
  // Hours() is the part left after whole days, so 1 day 5 minutes has 0 hours and shows 5 minutes.
  if (time.Hours() > 0) {
    return LocalizationUtils::GetLocalized("timer.hours_minutes", {format(time.Hours()), format(time.Minutes())});
  }
  if (time.Minutes() > 0) {
    return LocalizationUtils::GetLocalized("timer.minutes", {format(time.Minutes())});
  }
  return LocalizationUtils::GetLocalized("timer.seconds", {format(time.Seconds())});
}

std::string TimeConverter::ConvertToText(float seconds) {
  const TimeSpan span = TimeSpan::FromSeconds(seconds);
  if (span.TotalHours() < 1) {
    // The parts of a negative span are negative as well: -65 s is -1 and -5, printed as 01:05.
    return fmt::format("{:02}:{:02}", std::abs(span.Minutes()), std::abs(span.Seconds()));
  }
  // Total hours run past a day, as 90000 s gives 25:00:00.
  return fmt::format("{0}:{1:02}:{2:02}", static_cast<std::int64_t>(span.TotalHours()), span.Minutes(), span.Seconds());
}

}  // namespace BW::Utilities
