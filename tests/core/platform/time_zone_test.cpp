#include "core/platform/time_zone.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <string>

#include "support/scoped_time_zone.h"

namespace stampwright::platform {
namespace {

std::int64_t LibcOffset(std::int64_t t) {
  const time_t tt = static_cast<time_t>(t);
  tm fields{};
  localtime_r(&tt, &fields);
  return fields.tm_gmtoff;
}

// Every quarter hour over two years, in zones with whole-hour, half-hour, southern and no daylight
// saving changes: the remembered offsets agree with the C library, and every wall-clock time reads
// back to its instant unless it is the second pass of a repeated time.
TEST(LocalTimeZone, AgreesWithTheSystemAndReadsBackEveryWallClockTime) {
  for (const char* name :
       {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata", "UTC"}) {
    SCOPED_TRACE(name);
    testing::ScopedTimeZone pinned(name);
    LocalTimeZone zone;
    const std::int64_t from = 1672531200;  // 2023-01-01 UTC
    const std::int64_t to = from + 2 * 366 * 86400;
    int mismatches = 0;
    for (std::int64_t t = from; t < to && mismatches < 5; t += 900) {
      const std::int64_t offset = zone.OffsetAt(t);
      if (offset != LibcOffset(t)) ++mismatches;
      EXPECT_EQ(offset, LibcOffset(t)) << "at " << t;
      const std::int64_t wall = t + offset;
      const std::int64_t back = zone.ToUtcSeconds(wall);
      // The first pass of a repeated time is the earlier instant with the same wall clock.
      const bool secondPass = back < t && back + LibcOffset(back) == wall;
      if (!secondPass) {
        if (back != t) ++mismatches;
        EXPECT_EQ(back, t) << "wall " << wall;
      }
    }
  }
}

TEST(LocalTimeZone, RepeatedTimeIsItsFirstPassAndSkippedTimeMovesPastTheGap) {
  struct Case {
    const char* zone;
    std::int64_t wall;      // wall-clock seconds
    std::int64_t expected;  // UTC seconds
  };
  const Case cases[] = {
      // Berlin 2024-10-27 02:30 happens at 00:30 UTC (summer time) and 01:30 UTC.
      {"Europe/Berlin", 1729996200, 1729989000},
      // Berlin 2024-03-31 02:30 does not exist; it is read as 03:30 summer time, 01:30 UTC.
      {"Europe/Berlin", 1711852200, 1711848600},
      // New York 2024-11-03 01:30 happens at 05:30 UTC (daylight time) and 06:30 UTC.
      {"America/New_York", 1730597400, 1730611800},
      // Lord Howe 2024-04-07 01:45 repeats after a half-hour change: first pass at 14:45 UTC.
      {"Australia/Lord_Howe", 1712454300, 1712414700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    testing::ScopedTimeZone pinned(c.zone);
    LocalTimeZone zone;
    EXPECT_EQ(zone.ToUtcSeconds(c.wall), c.expected);
  }
}

TEST(LocalTimeZone, ReadingAWallClockTimeNamesBothPassesOfARepeatedTimeAndAGap) {
  struct Case {
    const char* zone;
    std::int64_t wall;  // wall-clock seconds
    std::int64_t first, second;
    bool skipped;
  };
  const Case cases[] = {
      {"Europe/Berlin", 1729996200, 1729989000, 1729992600, false},  // 2024-10-27 02:30
      {"Europe/Berlin", 1711852200, 1711848600, 1711848600, true},   // 2024-03-31 02:30
      {"Europe/Berlin", 1729999800, 1729996200, 1729996200, false},  // 2024-10-27 03:30
      {"America/New_York", 1730597400, 1730611800, 1730615400, false},
      {"Australia/Lord_Howe", 1712454300, 1712414700, 1712416500, false},  // half an hour
      {"UTC", 1729996200, 1729996200, 1729996200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.wall));
    testing::ScopedTimeZone pinned(c.zone);
    LocalTimeZone zone;
    const LocalTimeZone::WallTimeReading reading = zone.ReadWallTime(c.wall);
    EXPECT_EQ(reading.first, c.first);
    EXPECT_EQ(reading.second, c.second);
    EXPECT_EQ(reading.Repeated(), c.first != c.second);
    EXPECT_EQ(reading.skipped, c.skipped);
  }
}

}  // namespace
}  // namespace stampwright::platform
