#pragma once

#include <string>

#include "core/catalogue/regional_settings.h"

namespace stampwright::platform {

// What a POSIX locale says about dates, times and numbers, as the C library gives it.
struct LocaleTexts {
  std::string dateFormat;      // D_FMT, e.g. "%m/%d/%Y"
  std::string timeFormat;      // T_FMT, e.g. "%r" or "%H:%M:%S"
  std::string timeFormatAmPm;  // T_FMT_AMPM, what "%r" stands for
  std::string amMarker;        // AM_STR
  std::string pmMarker;        // PM_STR
  std::string decimalSeparator;
  std::string thousandsSeparator;
};

// The regional settings a locale's texts describe.
// - A date format that is not three numbers (day, month, year) joined by one separator - one
//   that names the month or the weekday, or joins the numbers with different texts, as in
//   "%Y年%m月%d日" - gives the numeric ISO 8601 date instead: year-month-day, "-", two-digit day
//   and month.
// - A time format whose hour, minutes and seconds are not joined by one separator uses ":".
// - A 12-hour clock without AM and PM markers becomes a 24-hour clock, so that no time of day
//   is lost.
// - An empty decimal separator becomes ".".
RegionalSettings SettingsFromLocaleTexts(const LocaleTexts& texts);

// The regional settings of this process's locale: LC_TIME for dates and times, LC_NUMERIC for
// numbers. Setting the locale from the user's environment (setlocale) is the program's business.
RegionalSettings ReadRegionalSettings();

// The regional settings of a named locale ("de_DE.UTF-8"), without touching the process locale.
// Throws std::runtime_error when the locale is not installed.
RegionalSettings ReadRegionalSettings(const char* localeName);

}  // namespace stampwright::platform
