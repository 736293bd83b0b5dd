#pragma once

#include <string_view>

#include "core/catalogue/regional_settings.h"
#include "core/changers/simple_change.h"

namespace stampwright::cli {

// The time that a set command hands to the simple change for a time given on the command line:
// an ISO 8601 date and time (iso_date_time.h), or a time text in the user's settings as the
// window shows it (also one that begins like an ISO date but is not one). An ISO time with a zone
// ("Z", "+01:00") names an exact instant: it comes with that instant and the text of its local
// time. Any other is local wall-clock time, its text only. Texts are in the form the Simple
// Change dialog makes (the time of day always written out). Throws UsageError when it is
// neither, and when a zone offset takes it outside the years 1 to 9999 in the local zone.
GivenTime ReadTimeArgument(std::string_view text, const RegionalSettings& settings,
                           int currentYear);

}  // namespace stampwright::cli
