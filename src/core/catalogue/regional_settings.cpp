/*
 * Builds the fixed RegionalSettings presets with designated initializers, which must name the
 * fields in declaration order.
 */
#include "core/catalogue/regional_settings.h"

namespace stampwright {

// The member defaults are this preset: month/day/year with "/", no leading zeros, and a 12-hour
// clock with "AM" and "PM".
RegionalSettings RegionalSettings::EnglishUnitedStates() { return RegionalSettings{}; }

RegionalSettings RegionalSettings::EnglishUnitedKingdom() {
  // Differs from the US preset in day-month order, leading zeros on day, month and hour, a 24-hour
  // clock and lowercase markers.
  return RegionalSettings{.dateOrder = DateOrder::DayMonthYear,
                          .dateSeparator = "/",
                          .dayLeadingZero = true,
                          .monthLeadingZero = true,
                          .timeSeparator = ":",
                          .twelveHourClock = false,
                          .hourLeadingZero = true,
                          .amMarker = "am",
                          .pmMarker = "pm",
                          .markerBeforeTime = false,
                          .decimalSeparator = ".",
                          .thousandsSeparator = ","};
}

RegionalSettings RegionalSettings::German() {
  // The markers are empty with a 24-hour clock. Numbers use a decimal comma and "." for thousands,
  // the same character as the date separator.
  return RegionalSettings{.dateOrder = DateOrder::DayMonthYear,
                          .dateSeparator = ".",
                          .dayLeadingZero = true,
                          .monthLeadingZero = true,
                          .timeSeparator = ":",
                          .twelveHourClock = false,
                          .hourLeadingZero = true,
                          .amMarker = "",
                          .pmMarker = "",
                          .markerBeforeTime = false,
                          .decimalSeparator = ",",
                          .thousandsSeparator = "."};
}

}  // namespace stampwright
