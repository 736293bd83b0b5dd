#include "core/catalogue/entry_times.h"

#include <gtest/gtest.h>

#include "support/scoped_time_zone.h"

namespace stampwright {
namespace {

TEST(UtcOffsetText, WritesHoursAndMinutesWithTheirSign) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  const Case cases[] = {{0, "UTC"},           {7200, "UTC+02:00"},   {-18000, "UTC-05:00"},
                        {37800, "UTC+10:30"}, {-12600, "UTC-03:30"}, {20700, "UTC+05:45"}};
  for (const Case& c : cases) EXPECT_EQ(UtcOffsetText(c.seconds), c.text) << c.seconds;
}

// A preview made from an instant shows the time text of that instant and is written as the
// instant; one that no time text can hold leaves the entry as it was.
TEST(SetPreviewToInstant, GivesThePreviewTheInstantAndItsTextOrNothing) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  platform::LocalTimeZone zone;
  const RegionalSettings de = RegionalSettings::German();
  FileEntry e;
  e.SetTimeAndPreview(TimeKind::Write, "27.10.2024 02:30:00", FileInstant{1729989000, 0});

  SetPreviewToInstant(e, TimeKind::Write, FileInstant{1729992600, 42}, de, zone);
  EXPECT_EQ(e.PreviewTime(TimeKind::Write), "27.10.2024 02:30:00");
  EXPECT_EQ(e.PreviewInstant(TimeKind::Write), (FileInstant{1729992600, 42}));
  EXPECT_TRUE(e.PreviewDiffers(TimeKind::Write));

  EXPECT_THROW(SetPreviewToInstant(e, TimeKind::Write, FileInstant{-62200000000, 0}, de, zone),
               TimeRangeError);
  EXPECT_EQ(e.PreviewInstant(TimeKind::Write), (FileInstant{1729992600, 42}));
  EXPECT_EQ(e.CurrentInstant(TimeKind::Write), (FileInstant{1729989000, 0}));
}

}  // namespace
}  // namespace stampwright
