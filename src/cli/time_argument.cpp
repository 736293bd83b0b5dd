#include "cli/time_argument.h"

#include <cstdint>
#include <optional>

#include "cli/iso_date_time.h"
#include "cli/usage_error.h"
#include "core/catalogue/calendar.h"
#include "core/catalogue/time_text.h"
#include "core/platform/time_zone.h"

namespace stampwright::cli {

GivenTime ReadTimeArgument(std::string_view text, const RegionalSettings& settings,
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
    if (!iso->offsetMinutes) return {FormatDateTimeText(iso->fields, settings), std::nullopt};
    // The fields are of the years 1 to 9999 and the offset is less than a day: the zone can
    // be asked, and says whether the local time is still of those years.
    platform::LocalTimeZone zone;
    const FileInstant instant = InstantOf(iso->fields, *iso->offsetMinutes);
    const std::int64_t wall = zone.ToWallSeconds(instant.seconds);
    if (wall < kFirstWallSecond || wall > kLastWallSecond)
      throw UsageError("invalid date and time '" + std::string(text) +
                       "': with its zone offset it lies outside the years 1 to 9999 here");
    // The exact instant, with its local time written out in full, midnight too, like a time
    // given without a zone.
    return {FormatDateTimeText(LocalDateTimeOf(wall), settings), instant};
  }
  try {
    return {FormatDateTimeText(ParseTimeText(text, settings, currentYear), settings), std::nullopt};
  } catch (const TimeTextError& e) {
    if (notIso) throw *notIso;
    throw UsageError(std::string(e.what()) +
                     " (give a date and time as the window shows them, or in ISO form "
                     "2024-02-29 13:05:00)");
  }
}

}  // namespace stampwright::cli
