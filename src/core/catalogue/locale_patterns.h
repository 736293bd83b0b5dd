#pragma once

#include "core/catalogue/regional_settings.h"
#include "core/platform/locale_settings.h"

namespace stampwright {

// The regional settings a locale's texts describe.
// - A date format that is not three numbers (day, month, year) joined by one separator - one
//   that names the month or the weekday, or joins the numbers with different texts, as in
//   "%Y年%m月%d日" - gives the numeric ISO 8601 date instead: year-month-day, "-", two-digit day
//   and month.
// - A time format whose hour, minutes and seconds are not joined by one separator uses ":".
// - A 12-hour clock without AM and PM markers becomes a 24-hour clock, so that no time of day
//   is lost.
// - An empty decimal separator becomes ".".
RegionalSettings SettingsFromLocaleTexts(const platform::LocaleTexts& texts);

// The regional settings of this process's locale (platform::ReadLocaleTexts).
RegionalSettings ReadRegionalSettings();

// The regional settings of a named locale ("de_DE.UTF-8"), without touching the process locale.
// Throws std::runtime_error when the locale is not installed.
RegionalSettings ReadRegionalSettings(const char* localeName);

}  // namespace stampwright
