#include "cli/time_argument.h"

#include "cli/iso_date_time.h"
#include "cli/usage_error.h"
#include "core/catalogue/time_text.h"

namespace stampwright::cli {

std::string TimeArgumentToText(std::string_view text, const RegionalSettings& settings,
                               int currentYear) {
  if (const auto iso = ParseIsoDateTime(text)) {
    if (!iso->offsetMinutes) return FormatDateTimeText(iso->fields, settings);
    return FileTimeToText(InstantOf(iso->fields, *iso->offsetMinutes), settings);
  }
  try {
    return FormatDateTimeText(ParseTimeText(text, settings, currentYear), settings);
  } catch (const TimeTextError& e) {
    throw UsageError(std::string(e.what()) +
                     " (give a date and time as the window shows them, or in ISO form "
                     "2024-02-29 13:05:00)");
  }
}

}  // namespace stampwright::cli
