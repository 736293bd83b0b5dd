#pragma once

#include <string>
#include <string_view>

#include "core/catalogue/regional_settings.h"

namespace stampwright::cli {

// The time text that a set command hands to the simple change for a time given on the command
// line: an ISO 8601 date and time (iso_date_time.h), or a time text in the user's settings as the
// window shows it. Throws UsageError when it is neither.
std::string TimeArgumentToText(std::string_view text, const RegionalSettings& settings,
                               int currentYear);

}  // namespace stampwright::cli
