#include "core/changers/file_name_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace stampwright {
namespace {

using platform::StatedTime;

StatedTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::uint32_t ns = 0) {
  return StatedTime{y, mo, d, h, mi, s, ns, std::nullopt};
}

// The names cameras, phones and programs give, and names that only look like them.
TEST(FindDateInFileName, BuiltInPatterns) {
  const std::pair<const char*, std::optional<StatedTime>> cases[] = {
      {"IMG_20190814_103107.jpg", At(2019, 8, 14, 10, 31, 7)},
      {"VID_20190814_103107.mp4", At(2019, 8, 14, 10, 31, 7)},
      {"PXL_20231231_235959123.jpg", At(2023, 12, 31, 23, 59, 59, 123'000'000)},
      {"PXL_20231231_235959123.NIGHT.jpg", At(2023, 12, 31, 23, 59, 59, 123'000'000)},
      {"IMG-20190814-WA0001.jpg", At(2019, 8, 14)},
      {"Screenshot from 2024-01-05 10-11-12.png", At(2024, 1, 5, 10, 11, 12)},
      {"Screenshot_20240105-101112.png", At(2024, 1, 5, 10, 11, 12)},
      {"2019-08-14 10.31.07.jpg", At(2019, 8, 14, 10, 31, 7)},
      {"2019-08-14_10-31-07.jpg", At(2019, 8, 14, 10, 31, 7)},
      {"scan 2019-08-14.pdf", At(2019, 8, 14)},
      {"img_20190814_103107.JPG", At(2019, 8, 14, 10, 31, 7)},
      {"20190814_103107", At(2019, 8, 14, 10, 31, 7)},
      // A date and time that does not exist is passed over for the next pattern that fits.
      {"IMG_20190814_253107.jpg", At(2019, 8, 14)},
      {"IMG_20190229_103107.jpg", std::nullopt},
      {"IMG_20191314_103107.jpg", std::nullopt},
      // Digits of a longer number are no date.
      {"1565778667000.jpg", std::nullopt},
      {"IMG_120190814_103107.jpg", std::nullopt},
      {"DSC01234.JPG", std::nullopt},
      {"report_2019-8-14.txt", std::nullopt},
      {"", std::nullopt},
      {"%Y%m%d", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FindDateInFileName(name, nullptr), expected);
  }
}

TEST(FindDateInFileName, UserPatternFirstThenBuiltIns) {
  struct Case {
    const char* pattern;
    const char* name;
    std::optional<StatedTime> expected;
  };
  const Case cases[] = {
      {"%d.%m.%Y", "Urlaub 14.08.2019.jpg", At(2019, 8, 14)},
      {"%d.%m.%Y %H_%M", "Urlaub 14.08.2019 10_31.jpg", At(2019, 8, 14, 10, 31)},
      {"%H%M%S-%d%m%Y", "103107-14082019.jpg", At(2019, 8, 14, 10, 31, 7)},
      {"100%%_%Y%m%d", "100%_20190814.jpg", At(2019, 8, 14)},
      {"photo-%Y-%m-%d", "PHOTO-2019-08-14.jpg", At(2019, 8, 14)},
      // The user's pattern wins over a built-in one that matches elsewhere in the name.
      {"%d-%m-%Y", "IMG_20200101_000000 copy 14-08-2019.jpg", At(2019, 8, 14)},
      // Where the user's pattern does not match, the built-ins still apply.
      {"%d.%m.%Y", "IMG_20190814_103107.jpg", At(2019, 8, 14, 10, 31, 7)},
      // A number on either side keeps the pattern from matching inside it.
      {"%d.%m.%Y", "114.08.2019.jpg", std::nullopt},
      {"%d.%m.%Y", "14.08.20190.jpg", std::nullopt},
      {"%d.%m.%Y", "31.02.2019.jpg", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.name);
    const FileNameDatePattern pattern(c.pattern);
    EXPECT_EQ(FindDateInFileName(c.name, &pattern), c.expected);
  }
}

TEST(FileNameDatePattern, RefusesPatternsThatCannotBeUsed) {
  const std::pair<const char*, const char*> cases[] = {
      {"%Y%m", "needs %Y, %m and %d"},
      {"", "needs %Y, %m and %d"},
      {"plain text", "needs %Y, %m and %d"},
      {"%Y%m%d%", "ends in a lone %"},
      {"%Y%m%d_%y", "%y in the pattern \"%Y%m%d_%y\" is not a field"},
      {"%Y%m%d_%Y", "%Y appears twice"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      FileNameDatePattern pattern(text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace stampwright
