#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/catalogue/regional_settings.h"
#include "core/changers/shift_amounts.h"

namespace stampwright {

// A shift whose result would leave the years 1 to 9999, which a time text cannot hold.
class ShiftRangeError : public std::range_error {
 public:
  explicit ShiftRangeError(const std::string& message) : std::range_error(message) {}
};

// The time text baseText, read as local time in the zone in force (a time that occurs twice as
// its first occurrence), shifted by the amounts (ShiftInstant, changers/shift_instant.h: hours,
// minutes and seconds elapsed, days, months and years on the calendar) and written as a time
// text: the date, and the time of day unless it is exactly midnight. Throws TimeTextError when
// baseText cannot be read (one- and two-digit years fall in the 100-year window around
// currentYear) and ShiftRangeError when the result leaves the calendar.
std::string ShiftTimeText(std::string_view baseText, const ShiftAmounts& amounts,
                          const RegionalSettings& settings, int currentYear);

// The same, with the amounts read from a pieces text ("Years,Months,Days,Hours,Minutes,Seconds")
// and negated when plus is false; also throws PieceAmountError.
std::string ShiftTimeText(std::string_view baseText, std::string_view pieces, bool plus,
                          const RegionalSettings& settings, int currentYear);

}  // namespace stampwright
