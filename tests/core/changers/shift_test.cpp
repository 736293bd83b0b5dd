#include <gtest/gtest.h>

#include <string>

#include "core/changers/calendar_shift.h"
#include "core/changers/shift_amounts.h"

namespace stampwright {
namespace {

LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return LocalDateTime{y, mo, d, h, mi, s};
}

std::string Show(const std::optional<LocalDateTime>& t) {
  if (!t) return "out of range";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day,
                t->hour, t->minute, t->second);
  return buf;
}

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
      ADD_FAILURE() << "accepted " << c.pieces;
    } catch (const PieceAmountError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.pieces;
      EXPECT_FALSE(e.Kind().has_value());
      EXPECT_EQ(std::string(e.what()), c.message);
      const PieceAmountError named = e.WithKind(TimeKind::Access);
      EXPECT_EQ(std::string(named.what()), std::string("Access time, ") + c.message);
      EXPECT_EQ(named.Kind(), TimeKind::Access);
      EXPECT_EQ(named.Field(), c.field);
    }
  }
}

ShiftAmounts Amounts(std::int64_t y, std::int64_t mo, std::int64_t d, std::int64_t h,
                     std::int64_t mi, std::int64_t s) {
  return ShiftAmounts{{y, mo, d, h, mi, s}};
}

TEST(ShiftDateTime, AppliesExactUnitsThenMonthsThenYearsEachWithItsOwnMonthEnd) {
  struct Case {
    const char* what;
    LocalDateTime base;
    ShiftAmounts amounts;
    const char* expected;
  };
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

}  // namespace
}  // namespace stampwright
