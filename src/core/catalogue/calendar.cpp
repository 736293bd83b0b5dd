/*
 * Converts calendar fields to a count of days or wall-clock seconds since 1970-01-01 and back.
 * Floor division makes dates before 1970 map to negative counts without a jump. Years are shifted
 * to begin on 1 March, so the leap day ends a year and one formula gives every month's start.
 */
#include "core/catalogue/calendar.h"

namespace stampwright {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds toward negative infinity, unlike plain "/". For FloorDiv(-1, 86400), -1/86400 is 0 with a
// nonzero remainder of opposite sign, so the result is -1.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

bool IsValid(const LocalDateTime& t) {
  return t.year >= kFirstYear && t.year <= kLastYear && t.month >= 1 && t.month <= 12 &&
         t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 &&
         t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Days from civil date and back, counting in 400-year eras that start on 1 March.
std::int64_t DaysFromCivil(int year, int month, int day) {
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yearOfEra = y - era * 400;  // 0..399
  // Months count from March (March 0, February 11), and (153*m+2)/5 gives the days before that
  // month; for January, (153*10+2)/5 = 306.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01, y is 1969, era 4 and dayOfEra 135080. Then 4*146097 + 135080 - 719468 = 0, so
  // that date is day 0.
  return era * 146097 + dayOfEra - 719468;
}

std::int64_t WallSecondsOf(const LocalDateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 +
         t.second;
}

LocalDateTime LocalDateTimeOf(std::int64_t wallSeconds) {
  const std::int64_t days = FloorDiv(wallSeconds, kSecondsPerDay);
  // This stays in 0..86399 for negative input too. For example, -1 gives day -1 and second 86399,
  // which is 1969-12-31 23:59:59.
  const std::int64_t secondOfDay = wallSeconds - days * kSecondsPerDay;

  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;  // 0..146096
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

  LocalDateTime t;
  t.year = static_cast<int>(year);
  t.month = static_cast<int>(month);
  t.day = static_cast<int>(day);
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  return t;
}

}  // namespace stampwright
