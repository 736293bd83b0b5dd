/*
 * Checks the shifting of file times by typed amounts at four levels. ParsePieces turns a
 * comma-separated text of six amounts (years, months, days, hours, minutes, seconds) into
 * ShiftAmounts, negating them for minus. ShiftDateTime applies the amounts to a local date and
 * time, and ShiftWallDate moves wall-clock seconds by the date steps alone. ShiftInstant moves a
 * file instant under a pinned time zone. Each test runs a table of rows and passes the row's text
 * or label to the failure message, so a failing row names itself; results outside years 1 to 9999
 * come back empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/changers/calendar_shift.h"
#include "core/changers/shift_amounts.h"
#include "core/changers/shift_instant.h"
#include "support/scoped_time_zone.h"

namespace stampwright {
namespace {

// Builds a LocalDateTime with the time of day defaulting to midnight, so At(2024, 3, 1) is
// 2024-03-01 00:00:00.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return LocalDateTime{y, mo, d, h, mi, s};
}

// Formats every field zero-padded, so year 1 reads 0001; an empty optional becomes "out of range",
// the text the expected columns use for a refused shift.
std::string Show(const std::optional<LocalDateTime>& t) {
  if (!t) return "out of range";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day,
                t->hour, t->minute, t->second);
  return buf;
}

// Minus negates every amount, so a typed -5 with minus becomes +5. Blanks around an amount are
// dropped and a leading zero is read as decimal (07 is 7). No limit is applied to what is typed,
// so 99 hours stays 99.
TEST(ParsePieces, ReadsSixSignedAmountsAndNegatesThemForMinus) {
  struct Case {
    const char* pieces;
    bool plus;
    ShiftAmounts expected;
  };
  const Case cases[] = {
      {"0,0,0,0,0,0", true, {{0, 0, 0, 0, 0, 0}}},
      {"1,2,3,4,5,6", true, {{1, 2, 3, 4, 5, 6}}},
      {"1,2,3,4,5,6", false, {{-1, -2, -3, -4, -5, -6}}},
      // A typed negative amount with "- minus" moves forward.
      {"0,0,-5,0,0,0", false, {{0, 0, 5, 0, 0, 0}}},
      {"0,0,+5,0,0,0", false, {{0, 0, -5, 0, 0, 0}}},
      // Typed amounts beyond the up-down limits are taken as typed.
      {"0,0,0,99,0,0", true, {{0, 0, 0, 99, 0, 0}}},
      {" 1 , 2,3 ,  4,5,6  ", true, {{1, 2, 3, 4, 5, 6}}},
      {"07,0,0,0,0,0", true, {{7, 0, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePieces(c.pieces, c.plus), c.expected) << c.pieces;
}

// Each bad text must throw PieceAmountError naming the first field that fails, in the order years
// to seconds. A short list fails at the first missing field, so three amounts fail at Hours. An
// extra amount fails at Seconds with the rest of the text quoted. A tab or a blank after the sign
// is refused, not stripped.
TEST(ParsePieces, RejectsAnAmountThatIsNotAWholeNumberNamingTheField) {
  struct Case {
    const char* pieces;
    Piece field;
    const char* message;
  };
  const Case cases[] = {
      {"0,,0,0,0,0", Piece::Months, "Months: \"\" is empty, not a whole number"},
      {"0,0,   ,0,0,0", Piece::Days, "Days: \"   \" is empty, not a whole number"},
      {"0,0,0,1x,0,0", Piece::Hours, "Hours: \"1x\" is not a whole number"},
      {"0,0,0,0,-,0", Piece::Minutes, "Minutes: \"-\" is a sign without a number"},
      {"0,0,0,0,0,+", Piece::Seconds, "Seconds: \"+\" is a sign without a number"},
      {"ab,0,0,0,0,0", Piece::Years, "Years: \"ab\" is not a whole number"},
      {"0,0,0,0,0,1.5", Piece::Seconds, "Seconds: \"1.5\" is not a whole number"},
      {"0,0,0,0,0,- 5", Piece::Seconds, "Seconds: \"- 5\" is not a whole number"},
      {"0,0,0,0,0,\t5", Piece::Seconds, "Seconds: \"\t5\" is not a whole number"},
      {"99999999999999999999,0,0,0,0,0", Piece::Years,
       "Years: \"99999999999999999999\" is too large"},
      {"0,0,0", Piece::Hours, "Hours: \"\" is missing: six amounts are needed"},
      {"", Piece::Months, "Months: \"\" is missing: six amounts are needed"},
      {"0,0,0,0,0,0,7", Piece::Seconds, "Seconds: \",7\" follows the last amount"},
  };
  for (const Case& c : cases) {
    try {
      ParsePieces(c.pieces, true);
      // Reached only when ParsePieces accepts the text, which every row here must refuse.
      ADD_FAILURE() << "accepted " << c.pieces;
    } catch (const PieceAmountError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.pieces;
      EXPECT_FALSE(e.Kind().has_value());
      EXPECT_EQ(std::string(e.what()), c.message);
      // WithKind returns an error carrying the time kind: the message gains the kind's prefix and
      // the field stays, while the original error still has no kind.
      const PieceAmountError named = e.WithKind(TimeKind::Access);
      EXPECT_EQ(std::string(named.what()), std::string("Access time, ") + c.message);
      EXPECT_EQ(named.Kind(), TimeKind::Access);
      EXPECT_EQ(named.Field(), c.field);
    }
  }
}

// Shorthand for ShiftAmounts in the order years, months, days, hours, minutes, seconds.
ShiftAmounts Amounts(std::int64_t y, std::int64_t mo, std::int64_t d, std::int64_t h,
                     std::int64_t mi, std::int64_t s) {
  return ShiftAmounts{{y, mo, d, h, mi, s}};
}

// The exact units (days, hours, minutes, seconds) go first, then months, then years, each step
// clamping the day to its month's end. Worked through "every unit at once": 2020-05-31 22:30:30
// plus a day, an hour, 30 minutes and 30 seconds is 2020-06-02 00:01:00. One month then gives
// 2020-07-02, and one year gives 2021-07-02. Likewise 31 Jan 2023 plus a month clamps to 28 Feb
// 2023, and the year then gives 28 Feb 2024, not 29.
TEST(ShiftDateTime, AppliesExactUnitsThenMonthsThenYearsEachWithItsOwnMonthEnd) {
  struct Case {
    const char* what;
    LocalDateTime base;
    ShiftAmounts amounts;
    const char* expected;
  };
  // A step may leave the calendar for a while: 9999-12-31 plus a day passes 9999, and minus a year
  // brings it back to 9999-01-01, which is accepted. Amounts too large to work with, such as
  // INT64_MAX seconds, are refused, even where the months would nearly cancel the years.
  const Case cases[] = {
      {"31 Jan + 1 month + 1 year stays on 28 Feb of the leap year", At(2023, 1, 31, 10),
       Amounts(1, 1, 0, 0, 0, 0), "2024-02-28 10:00:00"},
      {"30 Jan + 1 day + 1 month: the day first", At(2024, 1, 30, 8), Amounts(0, 1, 1, 0, 0, 0),
       "2024-02-29 08:00:00"},
      {"31 Mar 00:30 minus 30 minutes and 1 month", At(2024, 3, 31, 0, 30),
       Amounts(0, -1, 0, 0, -30, 0), "2024-02-29 00:00:00"},
      {"1 Mar minus 1 hour", At(2024, 3, 1), Amounts(0, 0, 0, -1, 0, 0), "2024-02-29 23:00:00"},
      {"29 Feb + 1 year", At(2024, 2, 29, 12), Amounts(1, 0, 0, 0, 0, 0), "2025-02-28 12:00:00"},
      {"29 Feb + 4 years", At(2024, 2, 29), Amounts(4, 0, 0, 0, 0, 0), "2028-02-29 00:00:00"},
      {"29 Feb - 100 years (1924 is leap)", At(2024, 2, 29), Amounts(-100, 0, 0, 0, 0, 0),
       "1924-02-29 00:00:00"},
      {"29 Feb 2000 + 100 years (2100 is not)", At(2000, 2, 29), Amounts(100, 0, 0, 0, 0, 0),
       "2100-02-28 00:00:00"},
      {"99 hours", At(2024, 3, 7, 13, 5, 9), Amounts(0, 0, 0, 99, 0, 0), "2024-03-11 16:05:09"},
      {"months carry into the year backwards", At(2024, 1, 15), Amounts(0, -13, 0, 0, 0, 0),
       "2022-12-15 00:00:00"},
      {"months carry into the year forwards", At(2024, 11, 30), Amounts(0, 3, 0, 0, 0, 0),
       "2025-02-28 00:00:00"},
      {"seconds roll the day over", At(2024, 12, 31, 23, 59, 59), Amounts(0, 0, 0, 0, 0, 1),
       "2025-01-01 00:00:00"},
      {"every unit at once", At(2020, 5, 31, 22, 30, 30), Amounts(1, 1, 1, 1, 30, 30),
       "2021-07-02 00:01:00"},
      {"nothing", At(2024, 3, 7, 13, 5, 9), Amounts(0, 0, 0, 0, 0, 0), "2024-03-07 13:05:09"},
      {"first second of year 1", At(1, 1, 1, 0, 0, 1), Amounts(0, 0, 0, 0, 0, -1),
       "0001-01-01 00:00:00"},
      {"last second of year 9999", At(9999, 12, 31, 23, 59, 58), Amounts(0, 0, 0, 0, 0, 1),
       "9999-12-31 23:59:59"},
      {"past 9999 by one second", At(9999, 12, 31, 23, 59, 59), Amounts(0, 0, 0, 0, 0, 1),
       "out of range"},
      {"before year 1 by one second", At(1, 1, 1), Amounts(0, 0, 0, 0, 0, -1), "out of range"},
      {"past 9999 by the year step", At(9990, 6, 1), Amounts(10, 0, 0, 0, 0, 0), "out of range"},
      {"out and back in again", At(9999, 12, 31), Amounts(-1, 0, 1, 0, 0, 0),
       "9999-01-01 00:00:00"},
      {"an amount far beyond the calendar", At(2024, 1, 1), Amounts(0, 0, 0, 0, 0, INT64_MAX),
       "out of range"},
      {"huge amounts cancelling each other are still refused", At(2024, 1, 1),
       Amounts(INT64_MAX / 12, -INT64_MAX, 0, 0, 0, 0), "out of range"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(ShiftDateTime(c.base, c.amounts)), c.expected) << c.what;
}

// The date steps alone, on wall-clock seconds: amounts that take the date far beyond the calendar,
// as typed into the dialog, are out of range without overflowing on the way.
TEST(ShiftWallDate, AmountsFarBeyondTheCalendarAreOutOfRange) {
  // 2^40 - 1 of a unit, far outside the calendar; every row using it must come back empty.
  constexpr std::int64_t kFar = (std::int64_t{1} << 40) - 1;
  const std::int64_t base = 1709211900;  // 2024-02-29 13:05:00
  // Feb 29 plus a year clamps to Feb 28, which is 365 days on with the time of day kept.
  EXPECT_EQ(ShiftWallDate(base, Amounts(1, 0, 0, 0, 0, 0)), base + 365 * 86400);  // 2025-02-28
  for (const ShiftAmounts& far :
       {Amounts(kFar, 0, 0, 0, 0, 0), Amounts(-kFar, 0, 0, 0, 0, 0), Amounts(0, kFar, 0, 0, 0, 0),
        Amounts(0, 0, kFar, 0, 0, 0), Amounts(kFar, kFar, -kFar, 0, 0, 0)})
    EXPECT_EQ(ShiftWallDate(base, far), std::nullopt);
}

// Hours, minutes and seconds are elapsed time; days, months and years keep the local time of day,
// also across a change of daylight saving time. A local time that then occurs twice keeps the
// offset the time had; one that does not occur moves forward by the gap.
TEST(ShiftInstant, CountsHoursAsElapsedTimeAndDaysOnTheLocalCalendar) {
  struct Case {
    const char* what;
    const char* zone;
    FileInstant base;
    ShiftAmounts amounts;
    std::optional<FileInstant> expected;  // nullopt: out of range
    const char* skipped = nullptr;        // the local time that does not occur
  };
  // The differences show the rule. "09:00 CEST plus 1 day" moves 90000 seconds (25 hours) because
  // the day step keeps the local time across the change, while plus 24 hours moves exactly 86400.
  // The Berlin gap case moves 86400 seconds: 02:30 does not occur, so the local time goes forward
  // by the one-hour gap.
  const Case cases[] = {
      // Berlin, 2024-10-27: 03:00 CEST becomes 02:00 CET; 02:00 to 03:00 occurs twice.
      {"03:10 CET minus 1 hour is 02:10 CET, one hour back",
       "Europe/Berlin",
       {1729995000, 0},
       Amounts(0, 0, 0, -1, 0, 0),
       FileInstant{1729991400, 0}},
      {"the second 02:30 plus 1 second",
       "Europe/Berlin",
       {1729992600, 250000000},
       Amounts(0, 0, 0, 0, 0, 1),
       FileInstant{1729992601, 250000000}},
      {"09:00 CEST plus 1 day is 09:00 CET, 25 hours later",
       "Europe/Berlin",
       {1729926000, 0},
       Amounts(0, 0, 1, 0, 0, 0),
       FileInstant{1730016000, 0}},
      {"09:00 CEST plus 24 hours is 08:00 CET",
       "Europe/Berlin",
       {1729926000, 0},
       Amounts(0, 0, 0, 24, 0, 0),
       FileInstant{1730012400, 0}},
      {"02:30 CEST plus 1 day: the first 02:30, still summer time",
       "Europe/Berlin",
       {1729902600, 0},
       Amounts(0, 0, 1, 0, 0, 0),
       FileInstant{1729989000, 0}},
      {"02:30 CET minus 1 day: the second 02:30, still winter time",
       "Europe/Berlin",
       {1730079000, 0},
       Amounts(0, 0, -1, 0, 0, 0),
       FileInstant{1729992600, 0}},
      // Berlin, 2024-03-31: 02:00 CET becomes 03:00 CEST; 02:30 does not occur.
      {"02:30 CET plus 1 day lands in the gap and moves past it",
       "Europe/Berlin",
       {1711762200, 0},
       Amounts(0, 0, 1, 0, 0, 0),
       FileInstant{1711848600, 0},
       "2024-03-31 02:30:00"},
      {"02:30 CEST minus 2 months lands in the gap too",
       "Europe/Berlin",
       {1717115400, 7},
       Amounts(0, -2, 0, 0, 0, 0),
       FileInstant{1711848600, 7},
       "2024-03-31 02:30:00"},
      {"months keep fractions of a second and the month-end rule",
       "Europe/Berlin",
       {1706655600, 999999999},
       Amounts(0, 1, 0, 0, 0, 0),
       FileInstant{1709161200, 999999999}},
      // New York, 2024-11-03: 01:00 to 02:00 occurs twice.
      {"01:30 EDT plus 1 day is the first 01:30",
       "America/New_York",
       {1730525400, 0},
       Amounts(0, 0, 1, 0, 0, 0),
       FileInstant{1730611800, 0}},
      {"01:30 EST minus 1 day is the second 01:30",
       "America/New_York",
       {1730701800, 0},
       Amounts(0, 0, -1, 0, 0, 0),
       FileInstant{1730615400, 0}},
      // Lord Howe, 2024-10-06: the clocks go from 02:00 to 02:30.
      {"a half-hour gap moves a time forward by half an hour",
       "Australia/Lord_Howe",
       {1728056700, 0},
       Amounts(0, 0, 1, 0, 0, 0),
       FileInstant{1728143100, 0},
       "2024-10-06 02:15:00"},
      {"nothing",
       "Europe/Berlin",
       {1729992600, 5},
       Amounts(0, 0, 0, 0, 0, 0),
       FileInstant{1729992600, 5}},
      {"past the last local second of 9999",
       "UTC",
       {253402300799, 0},
       Amounts(0, 0, 0, 0, 0, 1),
       std::nullopt},
      {"before year 1 by the day step",
       "UTC",
       {-62135596800, 0},
       Amounts(0, 0, -1, 0, 0, 0),
       std::nullopt},
      {"an amount far beyond the calendar",
       "Europe/Berlin",
       {0, 0},
       Amounts(0, 0, 0, 0, 0, INT64_MAX),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pin comes before LocalTimeZone is built, so the zone object is created while the row's
    // zone is in effect; the pin lasts until the end of the iteration.
    testing::ScopedTimeZone pinned(c.zone);
    platform::LocalTimeZone zone;
    const std::optional<ShiftedInstant> shifted = ShiftInstant(c.base, c.amounts, zone);
    // ASSERT stops the test when one side is out of range and the other is not, so the
    // dereferences below run only when both hold a value.
    ASSERT_EQ(shifted.has_value(), c.expected.has_value());
    if (!shifted) continue;
    EXPECT_EQ(shifted->instant.seconds, c.expected->seconds);
    EXPECT_EQ(shifted->instant.nanoseconds, c.expected->nanoseconds);
    // A shift that lands in a gap reports the local time that does not occur; otherwise both sides
    // compare as empty text.
    EXPECT_EQ(shifted->skippedLocalTime ? Show(shifted->skippedLocalTime) : std::string(),
              c.skipped ? std::string(c.skipped) : std::string());
  }
}

}  // namespace
}  // namespace stampwright
