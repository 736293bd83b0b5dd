#pragma once

#include <string>
#include <string_view>

#include "core/catalogue/regional_settings.h"

namespace stampwright::cli {

// The time text that a set command hands to the simple change for a time given on the command
// line: an ISO 8601 date and time (iso_date_time.h), or a time text in the user's settings as the
// window shows it (also one that begins like an ISO date but is not one). Throws UsageError when
// it is neither, and when a zone offset takes it outside the years 1 to 9999 in the local zone.
std::string TimeArgumentToText(std::string_view text, const RegionalSettings& settings,
                               int currentYear);

}  // namespace stampwright::cli
