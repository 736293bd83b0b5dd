/*
 * Checks ParseIsoDateTime and InstantOf. For ISO-shaped text, the parser returns the date fields
 * and an optional zone offset in minutes. For other text it returns empty, leaving that text to a
 * locale reader. It throws UsageError for ISO-shaped text with a bad date, time or zone. InstantOf
 * turns fields and an offset into seconds from the Unix epoch.
 */
#include "cli/iso_date_time.h"

#include <gtest/gtest.h>

#include "cli/usage_error.h"

namespace stampwright::cli {
namespace {

TEST(ParseIsoDateTime, ReadsDateWithOrWithoutTimeAndZone) {
  struct Case {
    const char* text;
    LocalDateTime fields;
    std::optional<int> offset;
  };
  // A missing time or missing seconds count as zero, "Z" gives offset 0, and the forms "+02:00",
  // "-0530" and "+01" all become minutes, so -0530 is -330.
  const Case cases[] = {
      {"2024-02-29 13:05:00", {2024, 2, 29, 13, 5, 0}, std::nullopt},
      {"2024-02-29T13:05:09", {2024, 2, 29, 13, 5, 9}, std::nullopt},
      {"2024-02-29T13:05", {2024, 2, 29, 13, 5, 0}, std::nullopt},
      {"2024-02-29", {2024, 2, 29, 0, 0, 0}, std::nullopt},
      {"0001-01-01 00:00:00", {1, 1, 1, 0, 0, 0}, std::nullopt},
      {"9999-12-31T23:59:59Z", {9999, 12, 31, 23, 59, 59}, 0},
      {"2024-07-01T12:00:00+02:00", {2024, 7, 1, 12, 0, 0}, 120},
      {"2024-07-01T12:00:00-0530", {2024, 7, 1, 12, 0, 0}, -330},
      {"2024-07-01T12:00+01", {2024, 7, 1, 12, 0, 0}, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto iso = ParseIsoDateTime(c.text);
    ASSERT_TRUE(iso.has_value());
    EXPECT_EQ(iso->fields, c.fields);
    EXPECT_EQ(iso->offsetMinutes, c.offset);
  }
}

TEST(ParseIsoDateTime, LeavesOtherTextsToTheLocaleReaderAndRejectsBrokenIsoTexts) {
  // None of these has the ISO shape with a four-digit year, so they give empty rather than
  // throwing.
  for (const char* other :
       {"2/29/2024 1:05:00 PM", "29.02.2024 13:05:00", "13:05", "", "202-01-01"})
    EXPECT_FALSE(ParseIsoDateTime(other).has_value()) << other;

  // Each of these is ISO-shaped but broken: 29 February in a non-leap year, month 13 or 0, 31
  // April, year 0, hour 24, minute or second 60, a fraction, a trailing T or space, a one-digit
  // hour or month, or an offset of 25 hours.
  for (const char* bad :
       {"2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "0000-01-01", "2024-02-29 24:00:00",
        "2024-02-29 12:60", "2024-02-29 12:00:60", "2024-02-29 12:00:00.5", "2024-02-29T",
        "2024-02-29 1:05", "2024-02-29 13:05:00 ", "2024-02-29+25:00", "2024-2-29"})
    EXPECT_THROW(ParseIsoDateTime(bad), UsageError) << bad;
}

TEST(InstantOf, CountsFromTheEpochAcrossTheCalendarAndHonoursTheOffset) {
  EXPECT_EQ(InstantOf({1970, 1, 1, 0, 0, 0}, 0).seconds, 0);
  EXPECT_EQ(InstantOf({2024, 2, 29, 13, 5, 0}, 0).seconds, 1709211900);
  // 14:05 at +60 minutes is 13:05 UTC, so the offset is subtracted and gives the same count as the
  // line above.
  EXPECT_EQ(InstantOf({2024, 2, 29, 14, 5, 0}, 60).seconds, 1709211900);
  // Year 1 is 62,135,596,800 seconds before 1970, so the count must go negative.
  EXPECT_EQ(InstantOf({1, 1, 1, 0, 0, 0}, 0).seconds, -62135596800);
  EXPECT_EQ(InstantOf({9999, 12, 31, 23, 59, 59}, 0).seconds, 253402300799);
}

}  // namespace
}  // namespace stampwright::cli
