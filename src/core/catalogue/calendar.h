#pragma once

#include <cstdint>

namespace stampwright {

// Calendar fields of a local date and time (whole seconds), in the proleptic Gregorian calendar.
struct LocalDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The years a time text can name.
inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

constexpr bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Whether every field is in range: year 1..9999, a day that exists in its month, 00:00:00 to
// 23:59:59.
bool IsValid(const LocalDateTime& t);

// Days since 1970-01-01 of a date (negative before it).
std::int64_t DaysFromCivil(int year, int month, int day);

// Seconds since 1970-01-01 00:00:00 of the same calendar fields ("wall-clock seconds": no zone
// applied), and back. Floor division: a negative count goes to the second that starts it.
std::int64_t WallSecondsOf(const LocalDateTime& t);
LocalDateTime LocalDateTimeOf(std::int64_t wallSeconds);

// The wall-clock seconds of 0001-01-01 00:00:00 and 9999-12-31 23:59:59.
inline constexpr std::int64_t kFirstWallSecond = -62135596800;
inline constexpr std::int64_t kLastWallSecond = 253402300799;

}  // namespace stampwright
