#include "cli/time_argument.h"

#include <optional>

#include "cli/iso_date_time.h"
#include "cli/usage_error.h"
#include "core/catalogue/time_text.h"

namespace stampwright::cli {

std::string TimeArgumentToText(std::string_view text, const RegionalSettings& settings,
                               int currentYear) {
  // Where the user's dates start with the year, a text the window shows may begin like an ISO
  // date and still not be one ("2024-03-07 01:05:09 PM"): the settings' reader gets it next.
  std::optional<IsoDateTime> iso;
  std::optional<UsageError> notIso;
  try {
    iso = ParseIsoDateTime(text);
  } catch (const UsageError& e) {
    notIso = e;
  }
  if (iso) {
    if (!iso->offsetMinutes) return FormatDateTimeText(iso->fields, settings);
    try {
      return FileTimeToText(InstantOf(iso->fields, *iso->offsetMinutes), settings);
    } catch (const TimeRangeError&) {
      throw UsageError("invalid date and time '" + std::string(text) +
                       "': with its zone offset it lies outside the years 1 to 9999 here");
    }
  }
  try {
    return FormatDateTimeText(ParseTimeText(text, settings, currentYear), settings);
  } catch (const TimeTextError& e) {
    if (notIso) throw *notIso;
    throw UsageError(std::string(e.what()) +
                     " (give a date and time as the window shows them, or in ISO form "
                     "2024-02-29 13:05:00)");
  }
}

}  // namespace stampwright::cli
