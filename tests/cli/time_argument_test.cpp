#include "cli/time_argument.h"

#include <gtest/gtest.h>

#include "cli/usage_error.h"
#include "support/scoped_time_zone.h"

namespace stampwright::cli {
namespace {

TEST(TimeArgumentToText, GivesTheTimeTextOfAnIsoOrLocaleTime) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  const RegionalSettings german = RegionalSettings::German();
  const RegionalSettings us = RegionalSettings::EnglishUnitedStates();
  struct Case {
    const char* argument;
    const RegionalSettings& settings;
    const char* text;
  };
  const Case cases[] = {
      {"2024-02-29 13:05:00", german, "29.02.2024 13:05:00"},
      {"2024-02-29T13:05:00", us, "2/29/2024 1:05:00 PM"},
      {"2024-02-29", german, "29.02.2024 00:00:00"},  // midnight written out, as the dialog does
      {"2024-07-01T12:00:00Z", german, "01.07.2024 14:00:00"},       // summer time in Berlin
      {"2024-01-01T00:30:00+05:30", german, "31.12.2023 20:00:00"},  // across the year
      {"29.02.2024 13:05", german, "29.02.2024 13:05:00"},
      {"2/29/2024 1:05:09 PM", us, "2/29/2024 1:05:09 PM"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeArgumentToText(c.argument, c.settings, 2026), c.text);

  for (const char* bad : {"31.02.2024", "tomorrow", "2024-02-29 25:00"})
    EXPECT_THROW(TimeArgumentToText(bad, german, 2026), UsageError) << bad;
}

}  // namespace
}  // namespace stampwright::cli
