#pragma once

#include <string>

namespace stampwright {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// Everything that time texts and number texts need from the user's regional settings, as a plain
// value: tests build it directly, the program reads it once from the locale
// (ReadRegionalSettings, catalogue/locale_patterns.h).
struct RegionalSettings {
  // Short date: the order of day, month and year, the separator, and whether day and month carry
  // a leading zero. Years are always written with four digits, so that no date moves by a
  // century when its text is read back.
  DateOrder dateOrder = DateOrder::MonthDayYear;
  std::string dateSeparator = "/";
  bool dayLeadingZero = false;
  bool monthLeadingZero = false;

  // Long time: separator, 12- or 24-hour clock, leading zero of the hour, the AM and PM markers
  // and whether the marker stands before the time (followed by one space) or after it.
  std::string timeSeparator = ":";
  bool twelveHourClock = true;
  bool hourLeadingZero = false;
  std::string amMarker = "AM";
  std::string pmMarker = "PM";
  bool markerBeforeTime = false;

  // Numbers.
  std::string decimalSeparator = ".";
  std::string thousandsSeparator = ",";

  friend bool operator==(const RegionalSettings&, const RegionalSettings&) = default;

  // Well-known settings, for tests and as a fallback.
  // 3/7/2024 1:05:09 PM, as desktop systems commonly write US dates; the C library's
  // en_US.UTF-8 locale gives the same with leading zeros (03/07/2024 01:05:09 PM).
  static RegionalSettings EnglishUnitedStates();
  // 07/03/2024 13:05:09, markers "am" and "pm": the en_GB.UTF-8 locale.
  static RegionalSettings EnglishUnitedKingdom();
  // 07.03.2024 13:05:09, decimal comma: the de_DE.UTF-8 locale.
  static RegionalSettings German();
};

}  // namespace stampwright
