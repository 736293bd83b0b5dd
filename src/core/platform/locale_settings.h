#pragma once

#include <string>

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

// The texts of this process's locale: LC_TIME for dates and times, LC_NUMERIC for numbers.
// Setting the locale from the user's environment (setlocale) is the program's business.
LocaleTexts ReadLocaleTexts();

// The texts of a named locale ("de_DE.UTF-8"), without touching the process locale. Throws
// std::runtime_error when the locale is not installed.
LocaleTexts ReadLocaleTexts(const char* localeName);

}  // namespace stampwright::platform
