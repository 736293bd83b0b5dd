/*
 * Takes the local wall-clock seconds now and returns the year of their calendar date.
 */
#include "core/catalogue/current_year.h"

#include "core/catalogue/calendar.h"
#include "core/platform/time_zone.h"

namespace stampwright {

int CurrentLocalYear() {
  platform::LocalTimeZone zone;
  return LocalDateTimeOf(zone.NowWallSeconds()).year;
}

}  // namespace stampwright
