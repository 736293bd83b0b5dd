#include "core/catalogue/regional_settings.h"

namespace stampwright {

RegionalSettings RegionalSettings::EnglishUnitedStates() { return RegionalSettings{}; }

RegionalSettings RegionalSettings::EnglishUnitedKingdom() {
  RegionalSettings s;
  s.dateOrder = DateOrder::DayMonthYear;
  s.dateSeparator = "/";
  s.dayLeadingZero = true;
  s.monthLeadingZero = true;
  s.twelveHourClock = false;
  s.hourLeadingZero = true;
  s.amMarker = "am";
  s.pmMarker = "pm";
  return s;
}

RegionalSettings RegionalSettings::German() {
  RegionalSettings s;
  s.dateOrder = DateOrder::DayMonthYear;
  s.dateSeparator = ".";
  s.dayLeadingZero = true;
  s.monthLeadingZero = true;
  s.twelveHourClock = false;
  s.hourLeadingZero = true;
  s.amMarker = "";
  s.pmMarker = "";
  s.decimalSeparator = ",";
  s.thousandsSeparator = ".";
  return s;
}

}  // namespace stampwright
