/*
 * Joins the calendar date of one picker with the time of day of another into one formatted
 * date-time text.
 */
#include "core/changers/simple_change_row.h"

namespace stampwright {

std::string SimpleChangeRowText(const LocalDateTime& date, const LocalDateTime& timeOfDay,
                                const RegionalSettings& settings) {
  LocalDateTime chosen = date;
  chosen.hour = timeOfDay.hour;
  chosen.minute = timeOfDay.minute;
  chosen.second = timeOfDay.second;
  return FormatDateTimeText(chosen, settings);
}

}  // namespace stampwright
