/*
 * Tests ReadTimeArgument, which turns a command-line time into the dialog's time text and, for an
 * ISO time with a zone, also an exact instant. The argument may be ISO, with or without a zone, or
 * text in the form the regional settings show. The ISO reading is tried before the settings
 * reading, and when both fail the ISO reason is the one reported. Zoned cases pin the local zone
 * to Europe/Berlin so the expected texts hold on any machine. The last test round-trips the
 * formatted texts of every installed locale.
 */
#include "cli/time_argument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/usage_error.h"
#include "core/catalogue/locale_patterns.h"
#include "core/catalogue/time_text.h"
#include "support/scoped_time_zone.h"

namespace stampwright::cli {
namespace {

TEST(ReadTimeArgument, GivesTheTimeTextOfAnIsoOrLocaleTime) {
  // The zone is fixed for the whole test so offsets convert the same way everywhere; for example
  // 12:00Z on 1 July is 14:00 in Berlin summer time.
  testing::ScopedTimeZone berlin("Europe/Berlin");
  const RegionalSettings german = RegionalSettings::German();
  const RegionalSettings us = RegionalSettings::EnglishUnitedStates();
  struct Case {
    const char* argument;
    const RegionalSettings& settings;
    const char* text;
  };
  // Worked offset case: 00:30 at +05:30 is 19:00 UTC on 31 December, which is 20:00 in Berlin
  // winter time, so the date falls back into 2023.
  const Case cases[] = {
      {"2024-02-29 13:05:00", german, "29.02.2024 13:05:00"},
      {"2024-02-29T13:05:00", us, "2/29/2024 1:05:00 PM"},
      {"2024-02-29", german, "29.02.2024 00:00:00"},  // midnight written out, as the dialog does
      {"2024-07-01T12:00:00Z", german, "01.07.2024 14:00:00"},       // summer time in Berlin
      {"2024-01-01T00:30:00+05:30", german, "31.12.2023 20:00:00"},  // across the year
      {"2024-07-01T22:00:00Z", german, "02.07.2024 00:00:00"},  // midnight written out here too
      {"29.02.2024 13:05", german, "29.02.2024 13:05:00"},
      {"2/29/2024 1:05:09 PM", us, "2/29/2024 1:05:09 PM"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadTimeArgument(c.argument, c.settings, 2026).text, c.text);

  // Each must throw UsageError: a day February lacks, a word, and hour 25.
  for (const char* bad : {"31.02.2024", "tomorrow", "2024-02-29 25:00"})
    EXPECT_THROW(ReadTimeArgument(bad, german, 2026), UsageError) << bad;
}

// A time with its zone names an exact instant; one without is local wall-clock time. The two
// passes of the repeated hour in Berlin have one text and two instants.
TEST(ReadTimeArgument, ATimeWithItsZoneComesWithItsInstant) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  const RegionalSettings german = RegionalSettings::German();
  struct Case {
    const char* argument;
    const char* text;
    std::optional<std::int64_t> instant;  // seconds; nullopt: local wall-clock time
  };
  // In the night of 27 October, 02:xx happens twice in Berlin, so 00:30Z and 01:30Z both show
  // 02:30:00 while their instants are 3600 seconds apart. 02:30+01:00 is the same instant as
  // 01:30Z, and the two zoneless forms carry no instant at all.
  const Case cases[] = {
      {"2024-07-01T12:00:00Z", "01.07.2024 14:00:00", 1719835200},
      {"2024-01-01T00:30:00+05:30", "31.12.2023 20:00:00", 1704049200},
      {"2024-10-27T00:30:00Z", "27.10.2024 02:30:00", 1729989000},
      {"2024-10-27T01:30:00Z", "27.10.2024 02:30:00", 1729992600},
      {"2024-10-27T02:30:00+01:00", "27.10.2024 02:30:00", 1729992600},
      {"2024-10-27 02:30:00", "27.10.2024 02:30:00", std::nullopt},
      {"27.10.2024 02:30", "27.10.2024 02:30:00", std::nullopt},
  };
  for (const Case& c : cases) {
    const GivenTime given = ReadTimeArgument(c.argument, german, 2026);
    EXPECT_EQ(given.text, c.text) << c.argument;
    // An ASSERT stops the case before the instant is dereferenced when its presence differs from
    // the expectation.
    ASSERT_EQ(given.instant.has_value(), c.instant.has_value()) << c.argument;
    if (c.instant) {
      EXPECT_EQ(given.instant->seconds, *c.instant) << c.argument;
      // No argument has fractional seconds, so every instant must carry zero nanoseconds.
      EXPECT_EQ(given.instant->nanoseconds, 0u);
    }
  }
}

// Where the date starts with the year, what the window shows begins like an ISO date without
// being one; it is read in the settings all the same.
TEST(ReadTimeArgument, ATextThatOnlyBeginsLikeIsoIsReadInTheSettings) {
  // The settings are made by editing presets instead of loading locales, so this test does not
  // depend on what is installed. The trailing comments name the locale each preset is shaped
  // after.
  RegionalSettings canada = RegionalSettings::EnglishUnitedStates();  // en_CA
  canada.dateOrder = DateOrder::YearMonthDay;
  canada.dateSeparator = "-";
  // The chained assignment sets all three leading-zero flags to true.
  canada.dayLeadingZero = canada.monthLeadingZero = canada.hourLeadingZero = true;
  RegionalSettings norway = RegionalSettings::German();  // nb_NO
  norway.dateOrder = DateOrder::YearMonthDay;
  norway.dateSeparator = "-";
  norway.timeSeparator = ".";
  RegionalSettings hongKong = canada;  // zh_HK
  // With the marker placed before the time, the PM marker stands between date and time, as the
  // last case's expected text shows.
  hongKong.markerBeforeTime = true;
  hongKong.amMarker = "\xE4\xB8\x8A\xE5\x8D\x88";
  hongKong.pmMarker = "\xE4\xB8\x8B\xE5\x8D\x88";
  struct Case {
    const char* argument;
    const RegionalSettings& settings;
    const char* text;
  };
  // "2024-03-07 13:05:09" still reads as ISO under canada and comes back in the settings' 12-hour
  // form. "2024-3-7" comes back as midnight, written 12:00:00 AM.
  const Case cases[] = {
      {"2024-03-07 01:05:09 PM", canada, "2024-03-07 01:05:09 PM"},
      {"2024-03-07 13:05:09", canada, "2024-03-07 01:05:09 PM"},  // ISO still reads first
      {"2024-3-7", canada, "2024-03-07 12:00:00 AM"},
      {"2024-03-07 13.05.09", norway, "2024-03-07 13.05.09"},
      {"2024-03-07 \xE4\xB8\x8B\xE5\x8D\x88 01:05:09", hongKong,
       "2024-03-07 \xE4\xB8\x8B\xE5\x8D\x88 01:05:09"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadTimeArgument(c.argument, c.settings, 2026).text, c.text);

  // Neither: the ISO reading's reason is the one told.
  try {
    // Neither reading can take this text, since it has a 30th of February and a PM marker. The
    // error must carry the ISO reading's reason, "no such day".
    ReadTimeArgument("2024-02-30 01:05:09 PM", canada, 2026);
    ADD_FAILURE() << "accepted the 30th of February";
  } catch (const UsageError& e) {
    EXPECT_NE(std::string(e.what()).find("no such day"), std::string::npos) << e.what();
  }
}

TEST(ReadTimeArgument, AZoneOffsetThatLeavesTheYears1To9999IsABadArgument) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  // Both local times are inside the years, but their offsets move them out. 23:30 on 9999-12-31 at
  // -01:00 is 00:30 UTC in year 10000, and midnight of 0001-01-01 at +14:00 is 10:00 UTC the day
  // before year 1.
  for (const char* argument : {"9999-12-31T23:30:00-01:00", "0001-01-01T00:00:00+14:00"}) {
    try {
      ReadTimeArgument(argument, RegionalSettings::German(), 2026);
      ADD_FAILURE() << "accepted " << argument;
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find("outside the years 1 to 9999"), std::string::npos)
          << e.what();
    }
  }
}

// Every text the program shows, in every locale installed, can be given back as a time.
TEST(ReadTimeArgument, EveryShownTextOfEveryInstalledLocaleReadsBack) {
  std::vector<std::string> locales;
  // "locale -a" prints one name per line. If it cannot be started, the list stays empty and the
  // test is skipped below.
  if (FILE* list = popen("locale -a", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, list) != nullptr) {
      // The line ending, including a carriage return, is stripped before the name is kept.
      std::string name(line);
      while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
      if (!name.empty()) locales.push_back(name);
    }
    pclose(list);
  }
  // With fewer than ten listed locales the test is skipped, not passed on a loop of almost
  // nothing.
  if (locales.size() < 10) GTEST_SKIP() << "only " << locales.size() << " locales installed";

  // The times cover a leap day, midnight, the last second of a year, half past midnight, one
  // second after noon, the first and last supported years, and single-digit fields.
  const LocalDateTime times[] = {
      {2024, 2, 29, 13, 5, 9},  {2024, 7, 14, 0, 0, 0}, {2024, 12, 31, 23, 59, 59},
      {2024, 1, 5, 0, 30, 0},   {2024, 1, 5, 12, 0, 1}, {1, 1, 1, 1, 2, 3},
      {9999, 12, 31, 12, 0, 0}, {1999, 10, 3, 9, 8, 7},
  };
  std::size_t checked = 0;
  for (const std::string& locale : locales) {
    RegionalSettings settings;
    try {
      // A listed name that ReadRegionalSettings cannot load throws std::runtime_error; it is
      // skipped and not counted.
      settings = ReadRegionalSettings(locale.c_str());
    } catch (const std::runtime_error&) {
      continue;  // listed but not loadable
    }
    ++checked;
    for (const LocalDateTime& t : times) {
      // FormatTimeText and FormatDateTimeText may give different texts for one time, and both must
      // read back to the dialog's form.
      const std::string dialogText = FormatDateTimeText(t, settings);
      for (const std::string& shown : {FormatTimeText(t, settings), dialogText}) {
        try {
          EXPECT_EQ(ReadTimeArgument(shown, settings, 2026).text, dialogText)
              << locale << ": " << shown;
        } catch (const UsageError& e) {
          // A UsageError becomes a failure naming the locale, so the loop goes on through the
          // remaining locales.
          ADD_FAILURE() << locale << ": " << e.what();
        }
      }
    }
  }
  // Only locales that loaded are counted, so a system where most listed locales fail to load still
  // fails here.
  EXPECT_GE(checked, 10u);
}

}  // namespace
}  // namespace stampwright::cli
