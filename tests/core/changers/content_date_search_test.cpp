#include "core/changers/content_date_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue/calendar.h"
#include "support/date_fixtures.h"
#include "support/scoped_time_zone.h"

namespace stampwright {
namespace {

using testing::DateFixture;

// The instant of a UTC date and time.
FileInstant Utc(int y, int mo, int d, int h, int mi, int s, std::uint32_t ns = 0) {
  return FileInstant{WallSecondsOf(LocalDateTime{y, mo, d, h, mi, s}), ns};
}

ContentDateOptions Options(std::string_view order, DateZone zone = {}) {
  ContentDateOptions options;
  options.order = ParseDateSourceOrder(order);
  options.zone = zone;
  return options;
}

ContentDateFinding Find(const ContentDateItem& item, const ContentDateOptions& options) {
  platform::LocalTimeZone local;
  return FindContentDate(item, options, ContentDateReaders{}, local);
}

// The fixtures with every source in the default order, in Berlin: a date without a zone is
// Berlin time by the rules of its own date (summer time in August, winter time in March), a date
// with an offset or in UTC is that instant whatever the zone.
TEST(FindContentDate, FixturesInTheDefaultOrder) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  struct Case {
    const char* file;
    std::optional<DateSource> source;
    FileInstant instant;
  };
  const Case cases[] = {
      {"taken.jpg", DateSource::Photo, Utc(2019, 8, 14, 8, 31, 7)},
      {"taken_offset.jpg", DateSource::Photo, Utc(2019, 8, 14, 8, 31, 7, 250'000'000)},
      {"taken.tif", DateSource::Photo, Utc(2021, 3, 4, 4, 6, 7)},
      {"xmp_only.png", DateSource::Photo, Utc(2020, 3, 1, 4, 59, 58)},
      {"clip.mp4", DateSource::Video, Utc(2019, 8, 14, 8, 31, 7)},
      {"apple.mov", DateSource::Video, Utc(2019, 8, 14, 8, 31, 7)},
      {"plain.jpg", std::nullopt, {}},
      {"truncated.jpg", std::nullopt, {}},
      {"garbage_exif.jpg", std::nullopt, {}},
      {"empty.mp4", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ContentDateFinding found = Find({DateFixture(c.file)}, ContentDateOptions{});
    EXPECT_EQ(found.source, c.source);
    if (c.source) {
      EXPECT_EQ(found.instant, c.instant);
      EXPECT_EQ(found.reason, "");
    } else {
      // Every source says why, in the order tried.
      EXPECT_EQ(found.reason.find("exif: "), 0u) << found.reason;
      EXPECT_NE(found.reason.find("; video: "), std::string::npos) << found.reason;
      EXPECT_NE(found.reason.find("; name: no date in the name"), std::string::npos)
          << found.reason;
    }
  }
}

// A file name is the last source here and the first there; a folder or link is looked at for
// its name alone, never read.
TEST(FindContentDate, SourcesInTheChosenOrderAndNamesOfFoldersAndLinks) {
  testing::ScopedTimeZone utc("UTC");
  // taken.jpg says 10:31:07 inside; a copy named after another time says something else.
  const std::string renamed = DateFixture("taken.jpg");
  struct Case {
    ContentDateItem item;
    const char* order;
    std::optional<DateSource> source;
    FileInstant instant;
    const char* reason;
  };
  const Case cases[] = {
      {{"/photos/IMG_20200101_120000.jpg"},
       "exif,video,name",
       DateSource::Name,
       Utc(2020, 1, 1, 12, 0, 0),
       ""},
      {{renamed}, "name,exif", DateSource::Photo, Utc(2019, 8, 14, 10, 31, 7), ""},
      {{renamed},
       "video,name",
       std::nullopt,
       {},
       "video: not an MP4 or QuickTime video; name: no date in the name"},
      {{"/albums/2019-08-14 Holiday", false},
       "exif,video,name",
       DateSource::Name,
       Utc(2019, 8, 14, 0, 0, 0),
       ""},
      {{"/albums/2019-08-14 Holiday/", false},
       "name",
       DateSource::Name,
       Utc(2019, 8, 14, 0, 0, 0),
       ""},
      {{DateFixture("taken.jpg"), false},
       "exif,video",
       std::nullopt,
       {},
       "exif: not a file; video: not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.path + " by " + c.order);
    const ContentDateFinding found = Find(c.item, Options(c.order));
    EXPECT_EQ(found.source, c.source);
    EXPECT_EQ(found.instant, c.instant);
    EXPECT_EQ(found.reason, c.reason);
  }
}

// A date without a zone of its own in the zone chosen; one with an offset stays that instant.
TEST(FindContentDate, ZoneChosenForDatesWithoutOne) {
  testing::ScopedTimeZone newYork("America/New_York");
  struct Case {
    const char* file;
    const char* zone;
    FileInstant instant;
  };
  const Case cases[] = {
      {"taken.jpg", "local", Utc(2019, 8, 14, 14, 31, 7)},  // summer time, UTC-4
      {"taken.jpg", "UTC", Utc(2019, 8, 14, 10, 31, 7)},
      {"taken.jpg", "+09:00", Utc(2019, 8, 14, 1, 31, 7)},
      {"taken.jpg", "-05:30", Utc(2019, 8, 14, 16, 1, 7)},
      {"taken_offset.jpg", "+09:00", Utc(2019, 8, 14, 8, 31, 7, 250'000'000)},
      {"clip.mp4", "+09:00", Utc(2019, 8, 14, 8, 31, 7)},
      {"/x/IMG_20190101_103107.jpg", "local", Utc(2019, 1, 1, 15, 31, 7)},  // winter, UTC-5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " in " + c.zone);
    const std::string path = c.file[0] == '/' ? c.file : DateFixture(c.file);
    const ContentDateFinding found =
        Find({path}, Options("exif,video,name", ParseDateZone(c.zone)));
    ASSERT_TRUE(found.source) << found.reason;
    EXPECT_EQ(found.instant, c.instant);
  }
}

TEST(ParseDateSourcesAndZones, ReadWhatTheUserWritesAndRefuseTheRest) {
  EXPECT_EQ(ParseDateSourceOrder("name,exif"),
            (std::vector<DateSource>{DateSource::Name, DateSource::Photo}));
  EXPECT_EQ(ParseDateSourceOrder("video"), (std::vector<DateSource>{DateSource::Video}));
  for (const char* bad : {"", "exif,", "exif,exif", "EXIF", "exif, name", "photo"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseDateSourceOrder(bad), std::invalid_argument);
  }
  const std::pair<const char*, std::optional<std::int32_t>> zones[] = {
      {"local", std::nullopt}, {"Local", std::nullopt}, {"UTC", 0},        {"z", 0},
      {"+02:00", 7200},        {"UTC+2", 7200},         {"-0530", -19800}, {"utc-05:30", -19800},
      {"+14:00", 50400},
  };
  for (const auto& [text, offset] : zones) {
    SCOPED_TRACE(text);
    const DateZone zone = ParseDateZone(text);
    EXPECT_EQ(zone.offsetSeconds, offset);
    EXPECT_EQ(ParseDateZone(DateZoneText(zone)), zone);  // the text reads back
  }
  for (const char* bad : {"", "+", "+2:0", "+02:60", "+19:00", "+123", "Europe/Berlin", "UTC+",
                          "02:00", "+02:00:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseDateZone(bad), std::invalid_argument);
  }
}

// Readers that count how often each path is read and can be held back.
struct CountingReaders {
  bool slow = false;  // each read takes a millisecond
  std::mutex mutex;
  std::map<std::string, int> reads;
  ContentDateReaders Readers() {
    ContentDateReaders readers;
    readers.photo = [this](const std::string& path) {
      std::lock_guard lock(mutex);
      ++reads[path];
      platform::DateReading reading;
      if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (path.ends_with("dated.jpg"))
        reading.time = platform::StatedTime{2019, 8, 14, 10, 31, 7, 0, std::nullopt};
      else
        reading.reason = "no date taken in the photo's metadata";
      return reading;
    };
    readers.video = [](const std::string&) {
      return platform::DateReading{std::nullopt, "not an MP4 or QuickTime video"};
    };
    return readers;
  }
};

// Many items on several threads: each item read exactly once, findings in item order and the
// same as on one thread; progress ends with the whole count.
TEST(FindContentDates, OnThreadsEveryItemOnceInItsOwnPlace) {
  testing::ScopedTimeZone utc("UTC");
  std::vector<ContentDateItem> items;
  for (int i = 0; i < 1000; ++i)
    items.push_back({"/p/" + std::to_string(i) + (i % 3 == 0 ? "-dated.jpg" : "-plain.jpg")});
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    CountingReaders counting;
    std::size_t lastProgress = 0;
    const ContentDateSearch search = FindContentDates(
        items, Options("exif,video"), threads,
        [&](std::size_t done) {
          EXPECT_GE(done, lastProgress);
          lastProgress = done;
          return true;
        },
        counting.Readers());
    EXPECT_FALSE(search.cancelled);
    EXPECT_EQ(search.visited, items.size());
    EXPECT_EQ(lastProgress, items.size());
    ASSERT_EQ(search.findings.size(), items.size());
    EXPECT_EQ(counting.reads.size(), items.size());
    for (const auto& [path, count] : counting.reads) EXPECT_EQ(count, 1) << path;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i % 3 == 0) {
        EXPECT_EQ(search.findings[i].source, DateSource::Photo) << i;
        EXPECT_EQ(search.findings[i].instant, Utc(2019, 8, 14, 10, 31, 7)) << i;
      } else {
        EXPECT_FALSE(search.findings[i].source) << i;
        EXPECT_EQ(search.findings[i].reason,
                  "exif: no date taken in the photo's metadata; video: not an MP4 or QuickTime "
                  "video")
            << i;
      }
    }
  }
}

// A cancel stops every thread soon after it is asked: far from every item is read, and the
// search says it was cancelled. Reads are slowed so that no thread can finish the list before
// the caller is asked.
TEST(FindContentDates, CancelStopsEveryThread) {
  std::vector<ContentDateItem> items(5000, ContentDateItem{"/p/x-plain.jpg"});
  CountingReaders counting;
  counting.slow = true;
  const ContentDateSearch search = FindContentDates(
      items, Options("exif"), 4, [](std::size_t done) { return done < 10; }, counting.Readers());
  EXPECT_TRUE(search.cancelled);
  EXPECT_LT(search.visited, items.size());
  EXPECT_LT(counting.reads["/p/x-plain.jpg"], 1000);
}

// A cancel is a cancel also when other threads did every item before the calling thread was
// asked: a few items on many threads, a caller that always says stop.
TEST(FindContentDates, ACancelAnsweredOnlyAtTheEndStillCancels) {
  const std::vector<ContentDateItem> items(3, ContentDateItem{"/p/x-plain.jpg"});
  for (int round = 0; round < 50; ++round) {
    CountingReaders counting;
    const ContentDateSearch search = FindContentDates(
        items, Options("exif"), 8, [](std::size_t) { return false; }, counting.Readers());
    ASSERT_TRUE(search.cancelled) << "round " << round;
  }
}

// A reader that throws (it must not, but a fault must not go unseen) ends the search with that
// error on the calling thread, after every thread has stopped.
TEST(FindContentDates, AReaderFailureReachesTheCaller) {
  std::vector<ContentDateItem> items(200, ContentDateItem{"/p/x.jpg"});
  ContentDateReaders readers;
  std::atomic<int> calls{0};
  readers.photo = [&calls](const std::string&) -> platform::DateReading {
    if (++calls == 50) throw std::runtime_error("reader broke");
    return {std::nullopt, "none"};
  };
  EXPECT_THROW(FindContentDates(items, Options("exif"), 3, {}, readers), std::runtime_error);
}

}  // namespace
}  // namespace stampwright
