/*
 * Checks that regional settings read from a locale match the expected fields, both for locales
 * installed on the system and for format texts handed straight to SettingsFromLocaleTexts.
 * ReadRegionalSettings takes a locale name, or none for the process locale, and throws
 * std::runtime_error for a name it cannot load. A round-trip test formats fixed times with
 * FormatTimeText in each installed locale's settings and reads them back with ParseTimeText.
 * IsoDate and ExpectSame build the expected settings and compare them.
 */
#include "core/catalogue/locale_patterns.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/catalogue/time_text.h"

namespace stampwright {
namespace {

// Switches the given settings to padded year-month-day with "-" and leaves every time and number
// field as passed in. The Hong Kong and Korea expectations start from the US preset through it.
RegionalSettings IsoDate(RegionalSettings s) {
  s.dateOrder = DateOrder::YearMonthDay;
  s.dateSeparator = "-";
  s.dayLeadingZero = true;
  s.monthLeadingZero = true;
  return s;
}

void ExpectSame(const RegionalSettings& actual, const RegionalSettings& expected) {
  // Field by field, so that a failure names the field.
  EXPECT_EQ(actual.dateOrder, expected.dateOrder);
  EXPECT_EQ(actual.dateSeparator, expected.dateSeparator);
  EXPECT_EQ(actual.dayLeadingZero, expected.dayLeadingZero);
  EXPECT_EQ(actual.monthLeadingZero, expected.monthLeadingZero);
  EXPECT_EQ(actual.timeSeparator, expected.timeSeparator);
  EXPECT_EQ(actual.twelveHourClock, expected.twelveHourClock);
  EXPECT_EQ(actual.hourLeadingZero, expected.hourLeadingZero);
  EXPECT_EQ(actual.amMarker, expected.amMarker);
  EXPECT_EQ(actual.pmMarker, expected.pmMarker);
  EXPECT_EQ(actual.markerBeforeTime, expected.markerBeforeTime);
  EXPECT_EQ(actual.decimalSeparator, expected.decimalSeparator);
  EXPECT_EQ(actual.thousandsSeparator, expected.thousandsSeparator);
}

TEST(LocaleSettings, RealLocalesGiveTheWellKnownSettings) {
  RegionalSettings us = RegionalSettings::EnglishUnitedStates();
  // The real en_US locale pads day, month and hour, while the preset writes "3/7/2024 1:05:09 PM",
  // so the expectation turns all three on.
  us.dayLeadingZero = us.monthLeadingZero = us.hourLeadingZero = true;

  RegionalSettings hongKong = IsoDate(RegionalSettings::EnglishUnitedStates());
  hongKong.hourLeadingZero = true;
  hongKong.markerBeforeTime = true;
  hongKong.amMarker = "\xE4\xB8\x8A\xE5\x8D\x88";  // shangwu
  hongKong.pmMarker = "\xE4\xB8\x8B\xE5\x8D\x88";  // xiawu

  RegionalSettings korea = IsoDate(RegionalSettings::EnglishUnitedStates());
  korea.twelveHourClock = false;  // T_FMT is the 24-hour "%H시 %M분 %S초"
  korea.hourLeadingZero = true;
  korea.amMarker = "\xEC\x98\xA4\xEC\xA0\x84";
  korea.pmMarker = "\xEC\x98\xA4\xED\x9B\x84";

  // Finnish expectations equal the German preset except for the time separator and the thousands
  // separator.
  RegionalSettings finnish = RegionalSettings::German();
  finnish.timeSeparator = ".";
  finnish.thousandsSeparator = "\xE2\x80\xAF";  // narrow no-break space

  // "C" is expected as the default-constructed settings, but padded, on a 24-hour clock and with
  // no thousands separator.
  RegionalSettings c;
  c.dayLeadingZero = c.monthLeadingZero = c.hourLeadingZero = true;
  c.twelveHourClock = false;
  c.thousandsSeparator = "";

  struct Case {
    const char* locale;
    RegionalSettings expected;
  };
  const std::vector<Case> cases = {
      {"en_US.UTF-8", us},
      {"en_GB.UTF-8", RegionalSettings::EnglishUnitedKingdom()},
      {"de_DE.UTF-8", RegionalSettings::German()},
      {"zh_HK.UTF-8", hongKong},
      {"ko_KR.UTF-8", korea},
      {"fi_FI.UTF-8", finnish},
      {"C", c},
  };
  // SCOPED_TRACE puts the locale name into every failure message raised inside this iteration.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.locale);
    ExpectSame(ReadRegionalSettings(k.locale), k.expected);
  }
  // An unknown locale throws rather than quietly giving defaults.
  EXPECT_THROW(ReadRegionalSettings("xx_NOWHERE.UTF-8"), std::runtime_error);
}

// Date formats that are not three numeric fields joined by one separator fall back to padded
// year-month-day with "-": "%d %b %Y" has a month name, "%d/%m-%Y" two different separators,
// "%d%m%Y" none, "%m/%d" no year. Times fall back to a padded 24-hour clock with ":". Shorthands
// are expanded: "%D" reads as month/day/year, "%F" as year-month-day.
TEST(LocaleSettings, FormatsThatAreNotPlainNumberDatesFallBack) {
  struct Case {
    const char* dateFormat;
    const char* timeFormat;
    const char* am;
    DateOrder order;
    const char* dateSeparator;
    bool dayZero;
    const char* timeSeparator;
    bool twelveHour;
    bool hourZero;
  };
  const DateOrder mdy = DateOrder::MonthDayYear, dmy = DateOrder::DayMonthYear,
                  ymd = DateOrder::YearMonthDay;
  const std::vector<Case> cases = {
      {"%-m/%-d/%Y", "%-I:%M:%S %p", "AM", mdy, "/", false, ":", true, false},
      {"%e.%m.%Y", "%k.%M", "", dmy, ".", false, ".", false, false},
      {"%D", "%R", "", mdy, "/", true, ":", false, true},
      {"%F", "%T", "", ymd, "-", true, ":", false, true},
      {"%Y. %m. %d.", "%H:%M:%S", "", ymd, ".", true, ":", false, true},
      {"%Oy/%Om/%Od", "%OH:%OM:%OS", "", ymd, "/", true, ":", false, true},
      {"%d %b %Y", "%H:%M:%S", "", ymd, "-", true, ":", false, true},
      {"%A %d/%m/%Y", "%H:%M:%S", "", ymd, "-", true, ":", false, true},
      {"%d/%m-%Y", "%H:%M:%S", "", ymd, "-", true, ":", false, true},
      {"%d%m%Y", "%H:%M:%S", "", ymd, "-", true, ":", false, true},
      {"%m/%d", "%H:%M:%S", "", ymd, "-", true, ":", false, true},
      {"", "", "", ymd, "-", true, ":", false, true},
      // A 12-hour clock without markers would lose the afternoon: 24 hours instead.
      {"%m/%d/%Y", "%I:%M:%S %p", "", mdy, "/", true, ":", false, true},
      // Hour, minutes and seconds joined by different texts.
      {"%m/%d/%Y", "%H h %M min %S s", "", mdy, "/", true, ":", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dateFormat) + " | " + c.timeFormat);
    platform::LocaleTexts t;
    t.dateFormat = c.dateFormat;
    t.timeFormat = c.timeFormat;
    t.amMarker = c.am;
    // The PM marker is "PM" only when the AM marker is non-empty, so each case has both markers or
    // neither.
    t.pmMarker = *c.am ? "PM" : "";
    const RegionalSettings s = SettingsFromLocaleTexts(t);
    EXPECT_EQ(s.dateOrder, c.order);
    EXPECT_EQ(s.dateSeparator, c.dateSeparator);
    EXPECT_EQ(s.dayLeadingZero, c.dayZero);
    EXPECT_EQ(s.timeSeparator, c.timeSeparator);
    EXPECT_EQ(s.twelveHourClock, c.twelveHour);
    EXPECT_EQ(s.hourLeadingZero, c.hourZero);
    // No case sets a decimal text, and each expects ".".
    EXPECT_EQ(s.decimalSeparator, ".");
  }
}

// Runs "locale -a" and keeps each non-empty line without its trailing newline or carriage return.
// It returns an empty list if the command cannot be started.
std::vector<std::string> InstalledLocales() {
  std::vector<std::string> names;
  // pclose as the deleter closes the pipe on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> list(popen("locale -a", "r"), pclose);
  if (!list) return names;
  char line[256];
  while (fgets(line, sizeof line, list.get())) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// Whatever a locale says, the texts made in its settings read back to the same second.
TEST(LocaleSettings, EveryInstalledLocaleGivesTextsThatReadBack) {
  const std::vector<std::string> locales = InstalledLocales();
  // An empty list fails here, so that the loop below cannot pass without testing anything.
  ASSERT_FALSE(locales.empty());
  // An afternoon time, midnight (which is written as the date alone), one second past midnight (12
  // AM on a 12-hour clock) and the last second of year 9999.
  const LocalDateTime times[] = {{2024, 3, 7, 13, 5, 9},
                                 {1950, 12, 31, 0, 0, 0},
                                 {2024, 11, 2, 0, 0, 1},
                                 {9999, 12, 31, 23, 59, 59}};
  for (const std::string& name : locales) {
    RegionalSettings s;
    try {
      s = ReadRegionalSettings(name.c_str());
    } catch (const std::runtime_error&) {
      continue;  // listed but not loadable
    }
    for (const LocalDateTime& t : times) {
      const std::string text = FormatTimeText(t, s);
      try {
        // Each written text carries a four-digit year, so 2026 is never used as a fallback. A
        // TimeTextError is turned into a failure that names the locale, and the loop goes on to
        // the next time.
        EXPECT_EQ(ParseTimeText(text, s, 2026), t) << name << ": " << text;
      } catch (const TimeTextError& e) {
        ADD_FAILURE() << name << ": " << e.what();
      }
    }
  }
}

// The process locale is read through the same rules.
TEST(LocaleSettings, ReadsTheProcessLocale) {
  // The name is copied into a std::string because the next setlocale call may overwrite the text
  // it points to.
  const std::string before = setlocale(LC_ALL, nullptr);
  ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  const RegionalSettings s = ReadRegionalSettings();
  // The process locale is put back before the comparison, so later tests run under the locale they
  // started with.
  setlocale(LC_ALL, before.c_str());
  ExpectSame(s, RegionalSettings::German());
}

}  // namespace
}  // namespace stampwright
