#include "core/changers/calendar_shift.h"

#include <cstdint>

namespace stampwright {
namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back, for years far
// beyond what a time text holds: a shift may pass through them before it is refused.
std::int64_t WideDaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

CivilDate WideCivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

bool WideIsLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int WideDaysInMonth(std::int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && WideIsLeapYear(y) ? 29 : kDays[m - 1];
}

// Far outside the years 1 to 9999 in any unit; an amount beyond it can only give a result out of
// range, and every sum below stays far from the limits of 64 bits.
constexpr std::int64_t kHopeless = std::int64_t{1} << 40;

struct Moment {
  std::int64_t days;     // since 1970-01-01
  std::int64_t seconds;  // of the day, 0 .. 86399
};

void AddSeconds(Moment& m, std::int64_t seconds) {
  const std::int64_t total = m.seconds + seconds;
  std::int64_t carry = total / 86400;
  std::int64_t rest = total % 86400;
  if (rest < 0) {
    rest += 86400;
    --carry;
  }
  m.days += carry;
  m.seconds = rest;
}

// Moves the date by whole months; a day the target month lacks becomes its last day.
void AddMonths(Moment& m, std::int64_t months) {
  const CivilDate c = WideCivilFromDays(m.days);
  const std::int64_t index = c.year * 12 + (c.month - 1) + months;
  std::int64_t year = index / 12;
  std::int64_t month0 = index % 12;
  if (month0 < 0) {
    month0 += 12;
    --year;
  }
  const int month = static_cast<int>(month0) + 1;
  const int day = c.day <= WideDaysInMonth(year, month) ? c.day : WideDaysInMonth(year, month);
  m.days = WideDaysFromCivil(year, month, day);
}

}  // namespace

namespace {

bool AnyHopeless(const ShiftAmounts& a) {
  for (const std::int64_t n : a.n)
    if (n > kHopeless || n < -kHopeless) return true;
  return false;
}

// Days, then months, then years; nullopt when the date strays beyond any way back.
bool ShiftDate(Moment& m, const ShiftAmounts& a) {
  m.days += a[Piece::Days];
  // Between steps, a date far outside the calendar cannot come back inside it.
  if (m.days > kHopeless || m.days < -kHopeless) return false;
  AddMonths(m, a[Piece::Months]);
  AddMonths(m, a[Piece::Years] * 12);
  // Years of up to kHopeless can take it some thousand times further, too far to count in
  // seconds.
  return m.days <= kHopeless && m.days >= -kHopeless;
}

}  // namespace

std::optional<LocalDateTime> ShiftDateTime(const LocalDateTime& base, const ShiftAmounts& a) {
  if (AnyHopeless(a)) return std::nullopt;

  Moment m{WideDaysFromCivil(base.year, base.month, base.day),
           std::int64_t{base.hour} * 3600 + base.minute * 60 + base.second};
  AddSeconds(m, a[Piece::Seconds]);
  AddSeconds(m, a[Piece::Minutes] * 60);
  AddSeconds(m, a[Piece::Hours] * 3600);
  if (!ShiftDate(m, a)) return std::nullopt;

  const CivilDate c = WideCivilFromDays(m.days);
  if (c.year < 1 || c.year > 9999) return std::nullopt;
  LocalDateTime out;
  out.year = static_cast<int>(c.year);
  out.month = c.month;
  out.day = c.day;
  out.hour = static_cast<int>(m.seconds / 3600);
  out.minute = static_cast<int>(m.seconds / 60 % 60);
  out.second = static_cast<int>(m.seconds % 60);
  return out;
}

std::optional<std::int64_t> ShiftWallDate(std::int64_t wallSeconds, const ShiftAmounts& a) {
  if (AnyHopeless(a)) return std::nullopt;
  Moment m{0, 0};
  AddSeconds(m, wallSeconds);
  if (!ShiftDate(m, a)) return std::nullopt;
  const std::int64_t wall = m.days * 86400 + m.seconds;
  if (wall < kFirstWallSecond || wall > kLastWallSecond) return std::nullopt;
  return wall;
}

}  // namespace stampwright
