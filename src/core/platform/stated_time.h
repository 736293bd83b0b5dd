#pragma once

#include <cstdint>
#include <optional>

namespace stampwright::platform {

// A date and time as a file states it, in its content or in its name: the fields of a wall
// clock, the fraction of the second, and the offset from UTC where the file names one. Without
// an offset the fields are read in a zone the user picks.
struct StatedTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::uint32_t nanoseconds = 0;              // 0 .. 999'999'999
  std::optional<std::int32_t> offsetSeconds;  // east of UTC; nullopt: no zone is named

  friend bool operator==(const StatedTime&, const StatedTime&) = default;
};

// Whether the fields name a real moment: year 1 to 9999, a day that exists in its month,
// 00:00:00 to 23:59:59, a fraction below one second and an offset within +-18 hours.
bool IsValid(const StatedTime& t);

}  // namespace stampwright::platform
