#pragma once
// Calendar helpers: day and month boundaries, random and clamped dates, day comparisons and short
// duration texts. Boundaries are taken on the value's own calendar date; no zone conversion.

#include <functional>
#include <string>

#include "engine/random/IRandom.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace BW::Utilities {

class TimeExtensions {
 public:
  // Midnight starting the next calendar day; keeps the kind.
  static engine::DateTime NextDay(engine::DateTime time);
  // 23:59:59.999 of the same calendar day; keeps the kind.
  static engine::DateTime DayEnding(engine::DateTime time);
  // Midnight of day 1 of the month, without a kind.
  static engine::DateTime FirstDayOfMonth(engine::DateTime time);
  // Midnight of the month's last day, without a kind.
  static engine::DateTime LastDayOfMonth(engine::DateTime time);
  // The last millisecond of the month.
  static engine::DateTime MonthEnding(engine::DateTime time);
  // Midnight of day 1 of the following month.
  static engine::DateTime NextMonth(engine::DateTime time);
  // startDate plus whole seconds drawn from [0, whole seconds between the two); startDate when
  // that span is under a second.
  static engine::DateTime Random(engine::IRandom& random, engine::DateTime startDate, engine::DateTime endDate);
  // date held inside [startDate, endDate], to the millisecond. endDate before startDate is a
  // programming error (std::invalid_argument).
  static engine::DateTime Clamp(engine::DateTime date, engine::DateTime startDate, engine::DateTime endDate);
  // Same year, month and day; times and kinds ignored.
  static bool IsSameDay(engine::DateTime lhs, engine::DateTime rhs);
  // day's calendar date is after origin's.
  static bool IsFutureDay(engine::DateTime day, engine::DateTime origin);
  // "yyyy-MM-dd".
  static std::string GetDateByIsoFormat(engine::DateTime time);

  using ValueFormatter = std::function<std::string(int)>;
  // The localised short text of a span: hours and minutes when it has hours (whole days are
  // dropped), else minutes, else seconds. The formatter turns each number into text (plain
  // decimal when none is given).
  static std::string GetShortTimeFormat(engine::TimeSpan time, const ValueFormatter& valueFormatter = {});
};

// Clock-style duration texts.
class TimeConverter {
 public:
  // "mm:ss" under an hour (no sign for a negative duration), "h:mm:ss" from an hour on, the hours
  // not wrapped at a day. The seconds are rounded to the millisecond first.
  static std::string ConvertToText(float seconds);
};

}  // namespace BW::Utilities
