#pragma once

#include <string>

#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_text.h"

namespace stampwright {

// The date-time text of one row of the Simple Change dialog: the date of the row's date picker
// (year, month and day of date) and the time of day of its time picker (hour, minute and second
// of timeOfDay), in the user's short date and long time patterns. Unlike a time text made from a
// file time, it always carries the time part, midnight included.
std::string SimpleChangeRowText(const LocalDateTime& date, const LocalDateTime& timeOfDay,
                                const RegionalSettings& settings);

}  // namespace stampwright
