#pragma once

#include <compare>
#include <cstdint>

namespace stampwright {

// A point in time as the file system keeps it: seconds since 1970-01-01 00:00:00 UTC (negative
// before it) and nanoseconds within that second. Holds every instant of years 1 to 9999.
struct FileInstant {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;  // 0 .. 999'999'999

  friend constexpr auto operator<=>(const FileInstant&, const FileInstant&) = default;
};

}  // namespace stampwright
