#pragma once

#include <cstdint>
#include <optional>

#include "core/catalogue/calendar.h"
#include "core/changers/shift_amounts.h"

namespace stampwright {

// Shifts a local date and time by the six amounts, in this order: seconds, minutes, hours and
// days as exact durations (the clock and the date roll over), then months, then years (12 months
// each). A month or year step that lands on a day the month does not have moves to the month's
// last day, each step by itself: 31 January + 1 month + 1 year is 28 February of the next year.
// Returns nullopt when the result lies outside the years 1 to 9999, which a time text cannot
// hold. Steps in between may leave that range as long as the result is back inside it.
std::optional<LocalDateTime> ShiftDateTime(const LocalDateTime& base, const ShiftAmounts& amounts);

// Moves the date of a local wall-clock time (wall-clock seconds, WallSecondsOf) by the days, then
// the months, then the years of the amounts, each month or year step with the month-end rule
// above; the time of day stays and the hours, minutes and seconds are not looked at. Returns
// nullopt when the result lies outside the years 1 to 9999.
std::optional<std::int64_t> ShiftWallDate(std::int64_t wallSeconds, const ShiftAmounts& amounts);

}  // namespace stampwright
