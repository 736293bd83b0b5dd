/*
 * Checks a StatedTime against the Gregorian calendar, the clock and a bounded UTC offset.
 */
#include "core/platform/stated_time.h"

namespace stampwright::platform {
namespace {

// Eighteen hours, 64800 seconds, either side of UTC.
constexpr std::int32_t kLargestOffset = 18 * 3600;

bool IsLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysIn(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must already be 1 to 12; February of 2024 gives 29, of 1900 gives 28.
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool IsValid(const StatedTime& t) {
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
  if (t.day < 1 || t.day > DaysIn(t.year, t.month)) return false;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
    return false;
  if (t.nanoseconds > 999'999'999) return false;
  // A missing offset passes.
  return !t.offsetSeconds ||
         (*t.offsetSeconds >= -kLargestOffset && *t.offsetSeconds <= kLargestOffset);
}

}  // namespace stampwright::platform
