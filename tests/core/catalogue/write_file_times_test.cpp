#include "core/catalogue/write_file_times.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/time_text.h"
#include "support/fake_file_system.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

using Texts = std::array<std::string, 3>;  // Create, Access, Write

// UTC seconds of a UTC calendar time.
std::int64_t Utc(int y, int mo, int d, int h, int mi, int s) {
  return WallSecondsOf(LocalDateTime{y, mo, d, h, mi, s});
}

class WriteFileTimesTest : public ::testing::Test {
 protected:
  testing::ScopedTimeZone berlin_{"Europe/Berlin"};
  platform::LocalTimeZone zone_;
  testing::TempTree tree_;
  RegionalSettings de_ = RegionalSettings::German();

  platform::ItemTimes TimesOf(const std::string& path) {
    std::string reason;
    const auto info = platform::RealFileSystem().ReadItem(path, reason);
    if (!info) throw std::runtime_error(path + ": " + reason);
    return info->times;
  }
  // The entry's current time texts, as adding the item would make them.
  Texts CurrentTexts(const std::string& path) {
    const platform::ItemTimes t = TimesOf(path);
    return {t.birth ? FileTimeToText(*t.birth, de_, zone_) : std::string(),
            FileTimeToText(t.access, de_, zone_), FileTimeToText(t.write, de_, zone_)};
  }
  WriteOutcome Write(const std::string& path, const Texts& previews, const Texts& current,
                     platform::FileSystem& fs = platform::RealFileSystem()) {
    return WriteFileTimes(path, {previews[0], previews[1], previews[2]},
                          {current[0], current[1], current[2]}, de_, fs, zone_);
  }
};

// Times of the file go to text and, written back, to the same instant (whole seconds), whatever
// today's offset: midnight, fractions of a second, 1950, summer, winter, the repeated hour.
TEST_F(WriteFileTimesTest, FileTimesGoToTextAndBackToTheSameSecond) {
  struct Case {
    const char* what;
    std::int64_t utc;
    long nanoseconds;
    const char* text;
    std::int64_t writtenBack;  // the instant the text gives
  };
  const std::int64_t repeatedFirst = Utc(2024, 10, 27, 0, 30, 0);
  const std::vector<Case> cases = {
      {"midnight", Utc(2024, 3, 6, 23, 0, 0), 0, "07.03.2024", Utc(2024, 3, 6, 23, 0, 0)},
      {"sub-second", Utc(2024, 3, 7, 9, 15, 30), 700'000'000, "07.03.2024 10:15:30",
       Utc(2024, 3, 7, 9, 15, 30)},
      {"1950", Utc(1950, 6, 1, 11, 0, 0), 0, "01.06.1950 12:00:00", Utc(1950, 6, 1, 11, 0, 0)},
      {"summer", Utc(2024, 7, 15, 16, 45, 1), 0, "15.07.2024 18:45:01",
       Utc(2024, 7, 15, 16, 45, 1)},
      {"winter", Utc(2024, 1, 15, 16, 45, 1), 0, "15.01.2024 17:45:01",
       Utc(2024, 1, 15, 16, 45, 1)},
      {"repeated hour, first pass", repeatedFirst, 0, "27.10.2024 02:30:00", repeatedFirst},
      {"repeated hour, second pass", repeatedFirst + 3600, 0, "27.10.2024 02:30:00", repeatedFirst},
  };
  const std::string path = tree_.File("item.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::SetItemTimes(path, c.utc, c.utc, c.nanoseconds, c.nanoseconds);
    const Texts made = CurrentTexts(path);
    EXPECT_EQ(made[1], c.text);
    EXPECT_EQ(made[2], c.text);

    // The entry's current times are elsewhere; its previews are the texts made above.
    testing::SetItemTimes(path, Utc(2000, 1, 1, 0, 0, 0), Utc(2000, 1, 1, 0, 0, 0));
    const Texts current = CurrentTexts(path);
    const WriteOutcome outcome = Write(path, {current[0], made[1], made[2]}, current);
    EXPECT_TRUE(outcome.ok) << outcome.reason;
    EXPECT_EQ(outcome.reason, "");
    EXPECT_EQ(TimesOf(path).access, (FileInstant{c.writtenBack, 0}));
    EXPECT_EQ(TimesOf(path).write, (FileInstant{c.writtenBack, 0}));
  }
}

TEST_F(WriteFileTimesTest, AnUntouchedKindKeepsItsFractionOfASecond) {
  const std::string path = tree_.File("item.txt");
  testing::SetItemTimes(path, Utc(2024, 3, 7, 9, 0, 0), Utc(2024, 3, 7, 9, 15, 30), 123'456'789,
                        700'000'001);
  const Texts current = CurrentTexts(path);
  Texts previews = current;
  previews[1] = "08.03.2024 10:00:00";
  ASSERT_TRUE(Write(path, previews, current).ok);
  EXPECT_EQ(TimesOf(path).access, (FileInstant{Utc(2024, 3, 8, 9, 0, 0), 0}));
  EXPECT_EQ(TimesOf(path).write, (FileInstant{Utc(2024, 3, 7, 9, 15, 30), 700'000'001}));

  // Nothing changed at all: the item is left exactly as it is.
  const platform::ItemTimes before = TimesOf(path);
  const Texts now = CurrentTexts(path);
  EXPECT_TRUE(Write(path, now, now).ok);
  EXPECT_EQ(TimesOf(path).access, before.access);
  EXPECT_EQ(TimesOf(path).write, before.write);
}

// A read-only file, a read-only folder and a symbolic link get their own times; permissions, a
// folder's children and a link's target stay as they were.
TEST_F(WriteFileTimesTest, FilesFoldersAndLinksGetTheirOwnTimesAndKeepTheirPermissions) {
  const std::string file = tree_.File("read-only.txt");
  const std::string folder = tree_.Folder("folder");
  const std::string child = tree_.File("folder/child.txt");
  const std::string target = tree_.File("target.txt");
  const std::string link = tree_.Link("link", target);
  for (const std::string& p : {file, child, target, folder, link})
    testing::SetItemTimes(p, Utc(2001, 1, 1, 0, 0, 0), Utc(2001, 1, 1, 0, 0, 0));
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

  const FileInstant wanted{Utc(2020, 2, 29, 11, 30, 0), 0};
  for (const std::string& path : {file, folder, link}) {
    SCOPED_TRACE(path);
    const mode_t modeBefore = testing::LStat(path).st_mode;
    const Texts current = CurrentTexts(path);
    const WriteOutcome outcome =
        Write(path, {current[0], "29.02.2020 12:30:00", "29.02.2020 12:30:00"}, current);
    EXPECT_TRUE(outcome.ok) << outcome.reason;
    EXPECT_EQ(TimesOf(path).access, wanted);
    EXPECT_EQ(TimesOf(path).write, wanted);
    EXPECT_EQ(testing::LStat(path).st_mode, modeBefore);
  }
  const FileInstant untouched{Utc(2001, 1, 1, 0, 0, 0), 0};
  EXPECT_EQ(TimesOf(child).write, untouched);
  EXPECT_EQ(TimesOf(target).access, untouched);
  EXPECT_EQ(TimesOf(target).write, untouched);
}

// Every failure names its reason (or throws the conversion message) and leaves the item's
// times as they were.
TEST_F(WriteFileTimesTest, FailuresNameTheirReasonAndChangeNothing) {
  const std::string path = tree_.File("item.txt");
  const FileInstant original{Utc(2010, 5, 5, 5, 5, 5), 5};
  testing::FakeFileSystem clamping;
  clamping.earliest = -2147483648LL;  // 1901-12-13 20:45:52 UTC, as ext4 does
  clamping.kind = platform::DecideFileSystemKind(0xEF53, "ext4", false);
  testing::FakeFileSystem refusing;
  refusing.refusal = "Operation not permitted";

  struct Case {
    const char* what;
    std::string path;
    Texts previews;  // "=" keeps the current text of that kind
    platform::FileSystem* fs;
    const char* reason;  // nullptr: the conversion error is thrown
  };
  const std::string missing = tree_.Path("gone.txt");
  // The temporary folder's file system (ext4, tmpfs, ...) takes no creation times; the reason
  // names it.
  std::string reason;
  const std::optional<platform::FileSystemKind> kind =
      platform::RealFileSystem().KindOf(path, reason);
  ASSERT_TRUE(kind) << reason;
  ASSERT_FALSE(kind->CreationSettable()) << kind->name;
  const std::string noCreation = "creation time cannot be set on " + kind->name;
  const std::vector<Case> cases = {
      {"missing path", missing, {"=", "01.01.2020", "="}, nullptr, "No such file or directory"},
      {"missing path, nothing changed",
       missing,
       {"=", "=", "="},
       nullptr,
       "No such file or directory"},
      {"31 February", path, {"=", "01.01.2020", "31.02.2024"}, nullptr, nullptr},
      {"creation time",
       path,
       {"01.01.2020", "01.01.2020", "01.01.2020"},
       nullptr,
       noCreation.c_str()},
      {"date the file system cannot hold",
       path,
       {"=", "01.01.2020", "01.01.1800"},
       &clamping,
       "ext4 cannot hold the date 01.01.1800 as a write time; the old times were put back"},
      {"refused", path, {"=", "01.01.2020", "="}, &refusing, "Operation not permitted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::SetItemTimes(path, original.seconds, original.seconds, original.nanoseconds,
                          original.nanoseconds);
    // The current texts of a missing item are those the entry kept from when it was there.
    const Texts current = CurrentTexts(path);
    Texts previews = c.previews;
    for (std::size_t k = 0; k < 3; ++k)
      if (previews[k] == "=") previews[k] = current[k];
    platform::FileSystem& fs = c.fs ? *c.fs : platform::RealFileSystem();
    if (c.reason) {
      const WriteOutcome outcome = Write(c.path, previews, current, fs);
      EXPECT_FALSE(outcome.ok);
      EXPECT_EQ(outcome.reason, c.reason);
    } else {
      try {
        Write(c.path, previews, current, fs);
        ADD_FAILURE() << "no conversion error";
      } catch (const TimeTextError& e) {
        EXPECT_STREQ(e.what(), "'31.02.2024' is not a valid date and time");
      }
    }
    EXPECT_EQ(TimesOf(path).access, original);
    EXPECT_EQ(TimesOf(path).write, original);
  }
}

}  // namespace
}  // namespace stampwright
