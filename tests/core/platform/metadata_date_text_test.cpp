/*
 * Checks the readers of date texts found in photo and video metadata: Exif date-times, Exif zone
 * offsets, Exif sub-seconds and the ISO 8601 texts of videos and XMP. Each test walks a table of
 * texts and compares what the reader returns with the expected optional, where an empty optional
 * means the text is no date.
 */
#include "core/platform/metadata_date_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace stampwright::platform {
namespace {

// Builds the expected StatedTime field by field: nanoseconds default to 0 and the offset to none,
// as a reader gives for a text without a fraction or zone.
StatedTime At(int y, int mo, int d, int h, int mi, int s, std::uint32_t ns = 0,
              std::optional<std::int32_t> offset = std::nullopt) {
  return StatedTime{y, mo, d, h, mi, s, ns, offset};
}

TEST(MetadataDateText, ExifDateTimes) {
  using namespace std::string_literals;
  // The text is a std::string rather than a char pointer so that the "\0"s case keeps its trailing
  // NUL byte and reaches the reader.
  struct Case {
    std::string text;
    std::optional<StatedTime> expected;
  };
  const Case cases[] = {
      {"2019:08:14 10:31:07", At(2019, 8, 14, 10, 31, 7)},
      {"2019-08-14 10:31:07", At(2019, 8, 14, 10, 31, 7)},
      {"2019:08:14 10:31:07\0"s, At(2019, 8, 14, 10, 31, 7)},  // the Ascii value's NUL
      {"2019:08:14 10:31:07  ", At(2019, 8, 14, 10, 31, 7)},
      {"2020:02:29 23:59:59", At(2020, 2, 29, 23, 59, 59)},
      {"0001:01:01 00:00:00", At(1, 1, 1, 0, 0, 0)},
      // What cameras write for a clock never set, and other things that are no date.
      {"0000:00:00 00:00:00", std::nullopt},
      {"    :  :     :  :  ", std::nullopt},
      {"", std::nullopt},
      {"2019:02:29 10:31:07", std::nullopt},  // no 29 February in 2019
      {"2019:13:01 10:31:07", std::nullopt},
      {"2019:08:14 24:00:00", std::nullopt},
      {"2019:08:14 10:60:00", std::nullopt},
      {"2019:08-14 10:31:07", std::nullopt},  // mixed separators
      {"2019:08:14T10:31:07", std::nullopt},
      {"2019:08:14 10:31", std::nullopt},
      {"2019:08:14 10:31:07 extra", std::nullopt},
      {"2019:8:14 10:31:07", std::nullopt},
      {"+019:08:14 10:31:07", std::nullopt},
  };
  for (const Case& c : cases) {
    // Names the text of a failing case in the test output.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseExifDateTime(c.text), c.expected);
  }
}

TEST(MetadataDateText, ExifOffsetsAndSubSeconds) {
  // An offset reads as signed seconds: "-05:30" is -(5 * 3600 + 30 * 60) = -19800. Only ±hh:mm up
  // to 18:00 either way reads, so "+18:01", "+19:00", "+0200" and a missing sign give none.
  const std::pair<std::string_view, std::optional<std::int32_t>> offsets[] = {
      {"+02:00", 7200},        {"-05:30", -19800},        {"+00:00", 0},
      {"+14:00", 50400},       {"+19:00", std::nullopt},  {"+02:60", std::nullopt},
      {"+0200", std::nullopt}, {"02:00", std::nullopt},   {"   :  ", std::nullopt},
      {"", std::nullopt},      {"+02:00x", std::nullopt}, {"+18:01", std::nullopt},
      {"-18:00", -64800},
  };
  for (const auto& [text, expected] : offsets) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseExifOffset(text), expected);
  }
  // Sub-seconds read as the digits of a fraction: "5" is 0.5 s, 500'000'000 ns. Leading spaces are
  // skipped, reading stops at the first non-digit, digits past the ninth are dropped, and no
  // digits gives 0.
  const std::pair<std::string_view, std::uint32_t> subSeconds[] = {
      {"250", 250'000'000},
      {"5", 500'000'000},
      {"007", 7'000'000},
      {" 25", 250'000'000},
      {"1234567891234", 123'456'789},
      {"", 0},
      {"abc", 0},
      {"12ab", 120'000'000},
  };
  for (const auto& [text, expected] : subSeconds) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseExifSubSeconds(text), expected);
  }
}

TEST(MetadataDateText, IsoDateTimesOfVideosAndXmp) {
  // The seconds and the whole time may be left out. Z gives offset 0, and ±hh, ±hhmm and ±hh:mm
  // read, so "-05" is -18000. A trailing dot, a space before the zone or trailing text makes no
  // date.
  const std::pair<std::string_view, std::optional<StatedTime>> cases[] = {
      {"2019-08-14T08:31:07.000000Z", At(2019, 8, 14, 8, 31, 7, 0, 0)},
      {"2019-08-14T08:31:07.5Z", At(2019, 8, 14, 8, 31, 7, 500'000'000, 0)},
      {"2019-08-14T10:31:07+0200", At(2019, 8, 14, 10, 31, 7, 0, 7200)},
      {"2019-08-14T10:31:07+02:00", At(2019, 8, 14, 10, 31, 7, 0, 7200)},
      {"2019-08-14T10:31:07-05", At(2019, 8, 14, 10, 31, 7, 0, -18000)},
      {"2019-08-14 10:31:07", At(2019, 8, 14, 10, 31, 7)},
      {"2019-08-14T10:31", At(2019, 8, 14, 10, 31, 0)},
      {"2019-08-14T10:31+01:00", At(2019, 8, 14, 10, 31, 0, 0, 3600)},
      {"2019-08-14", At(2019, 8, 14, 0, 0, 0)},
      {"2019-08-14T10:31:07.", std::nullopt},
      {"2019-08-14T10:31:07+2", std::nullopt},
      {"2019-08-14T10:31:07+02:0", std::nullopt},
      {"2019-08-14T10:31:07 +02:00", std::nullopt},
      {"2019-08-14T10:31:07Zjunk", std::nullopt},
      {"2019-08-14T", std::nullopt},
      {"2019-02-30T00:00:00Z", std::nullopt},
      {"2019-08-14T10:31:07+25:00", std::nullopt},
      {"1904-01-01T00:00:00.000000Z", At(1904, 1, 1, 0, 0, 0, 0, 0)},
      {"0000-00-00T00:00:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseIsoDateTime(text), expected);
  }
}

}  // namespace
}  // namespace stampwright::platform
