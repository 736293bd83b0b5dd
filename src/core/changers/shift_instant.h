#pragma once

#include <optional>

#include "core/catalogue/calendar.h"
#include "core/changers/shift_amounts.h"
#include "core/platform/file_instant.h"
#include "core/platform/time_zone.h"

namespace stampwright {

// An instant shifted by the six amounts.
struct ShiftedInstant {
  FileInstant instant;
  // Set when the calendar step landed on a local time that does not occur (skipped when the
  // clocks went forward): that local time. The instant lies past it by the gap.
  std::optional<LocalDateTime> skippedLocalTime;
};

// Shifts an exact instant as GNU date -d reads "+1 day -2 hours": hours, minutes and seconds are
// elapsed time, added first; then days, months and years move the date on the local calendar of
// zone and keep the local time of day (ShiftWallDate, with its month-end rule). A local time that
// then occurs twice (when the clocks go back) is taken at the offset from UTC the time had before
// the calendar step where it can be, else at its first occurrence; one that does not occur moves
// forward by the gap. Fractions of a second are kept. Returns nullopt when the result lies
// outside the years 1 to 9999 of local time.
std::optional<ShiftedInstant> ShiftInstant(FileInstant base, const ShiftAmounts& amounts,
                                           platform::LocalTimeZone& zone);

}  // namespace stampwright
