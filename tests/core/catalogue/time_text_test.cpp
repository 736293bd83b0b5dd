/*
 * Checks how local date-times become text and back. FormatTimeText and FormatDateTimeText write a
 * LocalDateTime in given RegionalSettings, ParseTimeText reads text and fills a missing year from
 * a supplied current year, and FileTimeToText and TextToFileTime convert file instants through a
 * time zone. Four settings serve throughout: US, UK, German, and year-first with the marker before
 * the time. They run through tables of written and read texts, including rejected ones, and a
 * round trip. The zone tests pin Europe/Berlin to check the summer-time changes and the limits of
 * years 1 to 9999.
 */
#include "core/catalogue/time_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/scoped_time_zone.h"

namespace stampwright {
namespace {

// Year, a day that exists, 12-hour clock with the marker before the time and markers that are
// not "AM"/"PM", as some East Asian settings have it.
RegionalSettings MarkerFirst() {
  RegionalSettings s;
  s.dateOrder = DateOrder::YearMonthDay;
  s.dateSeparator = "-";
  s.dayLeadingZero = true;
  s.monthLeadingZero = true;
  s.twelveHourClock = true;
  // The hour is unpadded, so 13:05:09 is written as the PM marker followed by "1:05:09".
  s.hourLeadingZero = false;
  s.amMarker = "\xEC\x98\xA4\xEC\xA0\x84";  // "ojeon"
  s.pmMarker = "\xEC\x98\xA4\xED\x9B\x84";  // "ohu"
  // The marker goes between the date and the time, as in "2024-03-07 <marker> 1:05:09".
  s.markerBeforeTime = true;
  return s;
}

// The name only labels failure traces.
struct NamedSettings {
  const char* name;
  RegionalSettings settings;
};

const NamedSettings kUS{"US", RegionalSettings::EnglishUnitedStates()};
const NamedSettings kUK{"UK", RegionalSettings::EnglishUnitedKingdom()};
const NamedSettings kDE{"DE", RegionalSettings::German()};
const NamedSettings kKO{"marker-first", MarkerFirst()};

// Hour, minute and second default to 0, so At(2024, 3, 7) is midnight, which FormatTimeText writes
// as the date alone.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return LocalDateTime{y, mo, d, h, mi, s};
}

// FormatTimeText drops the time only at exact midnight, while FormatDateTimeText always writes it:
// US At(2024, 3, 7) gives "3/7/2024" and "3/7/2024 12:00:00 AM". Hour 0 is written as 12 AM, hour
// 12 as 12 PM, and year 50 as "0050".
TEST(TimeText, WritesDateAndTimeInTheSettingsWithFourDigitYears) {
  struct Case {
    const NamedSettings& s;
    LocalDateTime t;
    const char* timeText;
    const char* dateTimeText;
  };
  const std::vector<Case> cases = {
      {kUS, At(2024, 3, 7, 13, 5, 9), "3/7/2024 1:05:09 PM", "3/7/2024 1:05:09 PM"},
      {kUS, At(2024, 3, 7), "3/7/2024", "3/7/2024 12:00:00 AM"},
      {kUS, At(2024, 3, 7, 0, 0, 1), "3/7/2024 12:00:01 AM", "3/7/2024 12:00:01 AM"},
      {kUS, At(2024, 12, 31, 12, 0, 0), "12/31/2024 12:00:00 PM", "12/31/2024 12:00:00 PM"},
      {kUS, At(50, 1, 2, 23, 59, 59), "1/2/0050 11:59:59 PM", "1/2/0050 11:59:59 PM"},
      {kUK, At(1950, 3, 7, 13, 5, 9), "07/03/1950 13:05:09", "07/03/1950 13:05:09"},
      {kUK, At(9999, 12, 31, 0, 0, 0), "31/12/9999", "31/12/9999 00:00:00"},
      {kDE, At(2024, 3, 7, 9, 5, 0), "07.03.2024 09:05:00", "07.03.2024 09:05:00"},
      {kDE, At(1, 1, 1), "01.01.0001", "01.01.0001 00:00:00"},
      {kKO, At(2024, 3, 7, 13, 5, 9), "2024-03-07 \xEC\x98\xA4\xED\x9B\x84 1:05:09",
       "2024-03-07 \xEC\x98\xA4\xED\x9B\x84 1:05:09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s.name);
    EXPECT_EQ(FormatTimeText(c.t, c.s.settings), c.timeText);
    EXPECT_EQ(FormatDateTimeText(c.t, c.s.settings), c.dateTimeText);
  }

  // A 12-hour clock whose markers are empty still writes a marker, so the text reads back.
  RegionalSettings noMarkers = RegionalSettings::EnglishUnitedStates();
  // With both markers empty, the 12-hour US settings still write "PM", as checked on the next
  // line.
  noMarkers.amMarker.clear();
  noMarkers.pmMarker.clear();
  EXPECT_EQ(FormatTimeText(At(2024, 3, 7, 13, 5, 9), noMarkers), "3/7/2024 1:05:09 PM");
}

// The current year fills in texts with only a day and month. Two-digit years map as 76 to 1976, 75
// to 2075 and 0 to 2000, while "050" is year 50. A time alone lands on 1899-12-30. A fraction of
// up to three digits is read and dropped, and a fourth digit is rejected. Separators, spaces and
// marker case are read loosely, but a marker with an hour of 13 or 0 is rejected.
TEST(TimeText, ReaderTable) {
  constexpr int kCurrentYear = 2026;
  struct Case {
    const NamedSettings& s;
    const char* text;
    std::optional<LocalDateTime> expected;  // nullopt: not a valid date and time
  };
  // nullopt marks the texts that must be rejected.
  const std::optional<LocalDateTime> invalid;
  const std::vector<Case> cases = {
      // English (United States): month/day/year, 12-hour clock after the time.
      {kUS, "3/7/2024 1:05:09 PM", At(2024, 3, 7, 13, 5, 9)},
      {kUS, "  3 / 7 / 2024   1 : 05 : 09   pm  ", At(2024, 3, 7, 13, 5, 9)},
      {kUS, "03/07/2024 01:05:09PM", At(2024, 3, 7, 13, 5, 9)},
      {kUS, "3/7/2024 PM 1:05", At(2024, 3, 7, 13, 5, 0)},
      {kUS, "3/7/2024 13:05:09", At(2024, 3, 7, 13, 5, 9)},
      {kUS, "3/7/2024 12:00:00 AM", At(2024, 3, 7, 0, 0, 0)},
      {kUS, "3/7/2024 12:30 Pm", At(2024, 3, 7, 12, 30, 0)},
      {kUS, "3/7/2024 1 am", At(2024, 3, 7, 1, 0, 0)},
      {kUS, "3/7/2024 1:05:09.999 PM", At(2024, 3, 7, 13, 5, 9)},
      {kUS, "3/7/2024", At(2024, 3, 7)},
      {kUS, "3/7/2024/ ", At(2024, 3, 7)},
      {kUS, "3/7", At(kCurrentYear, 3, 7)},
      {kUS, "3/7 9:15", At(kCurrentYear, 3, 7, 9, 15, 0)},
      {kUS, "2/29/2024", At(2024, 2, 29)},
      {kUS, "3/7/76", At(1976, 3, 7)},
      {kUS, "3/7/75", At(2075, 3, 7)},
      {kUS, "3/7/0", At(2000, 3, 7)},
      {kUS, "3/7/050", At(50, 3, 7)},
      {kUS, "3/7/0050", At(50, 3, 7)},
      {kUS, "1:05 PM", At(1899, 12, 30, 13, 5, 0)},
      {kUS, "23:59:59", At(1899, 12, 30, 23, 59, 59)},
      {kUS, "", invalid},
      {kUS, "   ", invalid},
      {kUS, "2/31/2024", invalid},
      {kUS, "2/29/2023", invalid},
      {kUS, "4/31/2024", invalid},
      {kUS, "13/7/2024", invalid},
      {kUS, "0/7/2024", invalid},
      {kUS, "3/0/2024", invalid},
      {kUS, "3/7/0000", invalid},
      {kUS, "3/7/12024", invalid},
      {kUS, "3/7/2024 24:00", invalid},
      {kUS, "3/7/2024 13:05 PM", invalid},
      {kUS, "3/7/2024 0:30 AM", invalid},
      {kUS, "3/7/2024 1:60", invalid},
      {kUS, "3/7/2024 1:05:60", invalid},
      {kUS, "3/7/2024 1:05:09.1000", invalid},
      {kUS, "3/7/2024 1:", invalid},
      {kUS, "3/7/2024 PM 1:05 PM", invalid},
      {kUS, "3/7/2024 PM", invalid},
      {kUS, "3/7/2024 1:05 x", invalid},
      {kUS, "3-7-2024", invalid},
      {kUS, "March 7, 2024", invalid},
      // English (United Kingdom): day/month/year, 24-hour clock; "AM" and "PM" are still read.
      {kUK, "07/03/2024 13:05:09", At(2024, 3, 7, 13, 5, 9)},
      {kUK, "7/3/24", At(2024, 3, 7)},
      {kUK, "07/03/2024 1:05:09 pm", At(2024, 3, 7, 13, 5, 9)},
      {kUK, "7/3", At(kCurrentYear, 3, 7)},
      {kUK, "31/04/2024", invalid},
      {kUK, "07/13/2024", invalid},
      {kUK, "07.03.2024", invalid},
      // German: day.month.year with a trailing dot allowed, decimal comma before milliseconds.
      {kDE, "07.03.2024 13:05:09", At(2024, 3, 7, 13, 5, 9)},
      {kDE, "7.3.", At(kCurrentYear, 3, 7)},
      {kDE, "7.3.2024. 8:00", At(2024, 3, 7, 8, 0, 0)},
      {kDE, "07.03.2024 13:05:09,250", At(2024, 3, 7, 13, 5, 9)},
      {kDE, "29.02.2000", At(2000, 2, 29)},
      {kDE, "29.02.1900", invalid},
      {kDE, "07.03.2024 13:05:09.250", invalid},
      {kDE, "07.03.2024 13.05", invalid},
      {kDE, "07/03/2024", invalid},
      // Year first, marker before the time in the settings' own words, or "AM"/"PM".
      {kKO, "2024-03-07 \xEC\x98\xA4\xED\x9B\x84 1:05:09", At(2024, 3, 7, 13, 5, 9)},
      {kKO, "2024-03-07 1:05:09 \xEC\x98\xA4\xEC\xA0\x84", At(2024, 3, 7, 1, 5, 9)},
      {kKO, "2024-3-7 pm 12:00:00", At(2024, 3, 7, 12, 0, 0)},
      {kKO, "3-7", At(kCurrentYear, 3, 7)},
      {kKO, "24-03-07", At(2024, 3, 7)},
      {kKO, "2024-02-30", invalid},
      {kKO, "2024-03-07 \xEC\x98\xA4\xED\x9B\x84 13:05:09", invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s.name) + ": \"" + c.text + "\"");
    if (c.expected) {
      EXPECT_EQ(ParseTimeText(c.text, c.s.settings, kCurrentYear), *c.expected);
    } else {
      try {
        // A parse that wrongly succeeds reports the fields it read.
        const LocalDateTime t = ParseTimeText(c.text, c.s.settings, kCurrentYear);
        ADD_FAILURE() << "read as " << t.year << "-" << t.month << "-" << t.day << " " << t.hour
                      << ":" << t.minute << ":" << t.second;
      } catch (const TimeTextError& e) {
        // A rejected text must fail with exactly this message, quoting the input.
        EXPECT_EQ(std::string(e.what()),
                  "'" + std::string(c.text) + "' is not a valid date and time");
      }
    }
  }
}

// Covers the bounds of years 1 and 9999, a leap day, and midnight, whose FormatTimeText text holds
// the date alone.
TEST(TimeText, EveryTextWrittenReadsBackToTheSameSecond) {
  const std::vector<LocalDateTime> times = {
      At(2024, 3, 7, 13, 5, 9),     At(2024, 3, 7),
      At(1950, 12, 31, 23, 59, 59), At(1, 1, 1, 0, 0, 1),
      At(9999, 12, 31, 12, 0, 0),   At(2000, 2, 29, 0, 59, 0)};
  for (const NamedSettings* s : {&kUS, &kUK, &kDE, &kKO}) {
    for (const LocalDateTime& t : times) {
      SCOPED_TRACE(std::string(s->name) + " " + FormatTimeText(t, s->settings));
      EXPECT_EQ(ParseTimeText(FormatTimeText(t, s->settings), s->settings, 2026), t);
      EXPECT_EQ(ParseTimeText(FormatDateTimeText(t, s->settings), s->settings, 2026), t);
    }
  }
}

// UTC seconds of a UTC calendar time.
std::int64_t Utc(int y, int mo, int d, int h, int mi, int s) {
  return WallSecondsOf(LocalDateTime{y, mo, d, h, mi, s});
}

// Berlin is UTC+1 in winter and UTC+2 in summer, and both changes fall at 01:00 UTC. At 2024-03-31
// 01:00 UTC the clock jumps to 03:00. At 2024-10-27, 00:30 UTC and 01:30 UTC both show 02:30,
// which reads back as the first. The skipped time "02:30" on 31.03 lies 30 minutes past the gap's
// start, so it lands at 03:30 local, which is 01:30 UTC.
TEST(TimeText, FileTimesUseTheZoneRulesAtTheirOwnDate) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  platform::LocalTimeZone zone;
  const RegionalSettings de = RegionalSettings::German();
  struct Case {
    const char* what;
    std::int64_t utc;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"summer", Utc(2024, 7, 1, 10, 15, 30), "01.07.2024 12:15:30"},
      {"winter", Utc(2024, 1, 15, 10, 15, 30), "15.01.2024 11:15:30"},
      {"local midnight", Utc(2024, 6, 30, 22, 0, 0), "01.07.2024"},
      {"1950 keeps its century", Utc(1950, 5, 1, 12, 0, 0), "01.05.1950 13:00:00"},
      {"last second before summer time", Utc(2024, 3, 31, 0, 59, 59), "31.03.2024 01:59:59"},
      {"first second of summer time", Utc(2024, 3, 31, 1, 0, 0), "31.03.2024 03:00:00"},
      {"repeated hour, first time", Utc(2024, 10, 27, 0, 30, 0), "27.10.2024 02:30:00"},
      {"after the change back", Utc(2024, 10, 27, 2, 0, 0), "27.10.2024 03:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FileTimeToText(FileInstant{c.utc, 0}, de, zone), c.text);
    // The reading back holds for the repeated hour only because the case is its first pass.
    EXPECT_EQ(TextToFileTime(c.text, de, zone), (FileInstant{c.utc, 0}));
    // The same without a zone object of the caller's own.
    EXPECT_EQ(FileTimeToText(FileInstant{c.utc, 0}, de), c.text);
    EXPECT_EQ(TextToFileTime(c.text, de), (FileInstant{c.utc, 0}));
  }

  // The second pass of the repeated hour writes the same text, which reads as the first pass.
  EXPECT_EQ(FileTimeToText(FileInstant{Utc(2024, 10, 27, 1, 30, 0), 0}, de, zone),
            "27.10.2024 02:30:00");
  // A time in the skipped hour lands as far past the change as it lies past the gap's start.
  EXPECT_EQ(TextToFileTime("31.03.2024 02:30", de, zone),
            (FileInstant{Utc(2024, 3, 31, 1, 30, 0), 0}));
}

// 1969-12-31 22:59:59.5 UTC is written as 23:59:59 local, because the nanoseconds are held apart
// from the whole seconds and dropping them never changes the second.
TEST(TimeText, FileTimesDropSubSecondsAndStayWithinTheYearsATextCanHold) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  platform::LocalTimeZone zone;
  const RegionalSettings us = RegionalSettings::EnglishUnitedStates();

  // Parts of a second are dropped, not rounded, also before 1970 where seconds are negative.
  EXPECT_EQ(FileTimeToText(FileInstant{Utc(2024, 7, 1, 8, 15, 30), 999'999'999}, us, zone),
            "7/1/2024 10:15:30 AM");
  EXPECT_EQ(FileTimeToText(FileInstant{Utc(1969, 12, 31, 22, 59, 59), 500'000'000}, us, zone),
            "12/31/1969 11:59:59 PM");
  // Midnight with a fraction is still written as the date alone.
  EXPECT_EQ(FileTimeToText(FileInstant{Utc(2024, 6, 30, 22, 0, 0), 500'000'000}, us, zone),
            "7/1/2024");

  // The first and last seconds a text can name.
  const FileInstant first = TextToFileTime("1/1/0001", us, zone);
  // TextToFileTime gives the first and last instants of the range that texts can name.
  const FileInstant last = TextToFileTime("12/31/9999 11:59:59 PM", us, zone);
  EXPECT_EQ(FileTimeToText(first, us, zone), "1/1/0001");
  EXPECT_EQ(FileTimeToText(last, us, zone), "12/31/9999 11:59:59 PM");
  // One second beyond either end throws TimeRangeError, and so do the extreme int64 values.
  EXPECT_THROW(FileTimeToText(FileInstant{first.seconds - 1, 0}, us, zone), TimeRangeError);
  EXPECT_THROW(FileTimeToText(FileInstant{last.seconds + 1, 0}, us, zone), TimeRangeError);
  EXPECT_THROW(FileTimeToText(FileInstant{INT64_MAX, 0}, us, zone), TimeRangeError);
  EXPECT_THROW(FileTimeToText(FileInstant{INT64_MIN, 0}, us, zone), TimeRangeError);
}

}  // namespace
}  // namespace stampwright
