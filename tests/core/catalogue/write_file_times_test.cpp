#include "core/catalogue/write_file_times.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/time_text.h"
#include "support/fake_file_system.h"
#include "support/mounted_image.h"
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

// Instants of the tests below (UTC).
constexpr std::int64_t kEven2024 = 1'709'802'930;  // 2024-03-07 09:15:30
constexpr std::int64_t kDay2024 = 1'709'769'600;   // 2024-03-07 00:00:00
// Times an item has before: on the steps of every file system (a UTC midnight, an even second).
constexpr std::int64_t kOriginalAccess = 1'262'304'000;  // 2010-01-01 00:00:00
constexpr std::int64_t kOriginalWrite = 1'262'304'002;

// What the file system keeps decides the outcome, by its kind: a time it surely keeps is written
// without a look back; a time it keeps as another date fails the entry and the old times are put
// back; one it keeps rounded to its step is written and said so, with the instant it keeps; where
// a read back tells nothing, a date outside its sure dates is refused before anything is written.
TEST(WriteWantedTimes, IsJudgedByWhatTheFileSystemKeeps) {
  const platform::FileSystemKind ext4 = platform::DecideFileSystemKind(0xEF53, "ext4", false);
  const platform::FileSystemKind vfat = platform::DecideFileSystemKind(0x4D44, "vfat", false);
  const platform::FileSystemKind ntfs = platform::DecideFileSystemKind(0x65735546, "fuseblk", true);
  const platform::FileSystemKind fuse =
      platform::DecideFileSystemKind(0x65735546, "fuseblk", false);
  const platform::FileSystemKind nfs = platform::DecideFileSystemKind(0x6969, "nfs4", false);
  const std::optional<FileInstant> none;
  const FileInstant y1901{Utc(1901, 12, 12, 0, 0, 0), 0};
  struct Case {
    const char* what;
    const platform::FileSystemKind* kind;
    std::int64_t earliest;  // the fake keeps no earlier date
    std::optional<FileInstant> access, write;
    const char* reason;  // nullptr: written
    std::optional<FileInstant> roundedAccess, roundedWrite;
    bool readBack;  // the item was read (before and after the write)
  };
  constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::min();
  const std::vector<Case> cases = {
      {"ext4, sure: no look back", &ext4, kAll, none, FileInstant{kEven2024 + 1, 123'456'789},
       nullptr, none, none, false},
      {"ext4, 1901 kept as 1901-12-13", &ext4, -2'147'483'648, FileInstant{kEven2024, 0}, y1901,
       "ext4 cannot hold the date w as a write time; the old times were put back", none, none,
       true},
      {"ext4, 2100 looked at and kept", &ext4, kAll, FileInstant{4'102'444'800, 0}, none, nullptr,
       none, none, true},
      {"vfat, an even second", &vfat, kAll, none, FileInstant{kEven2024, 0}, nullptr, none, none,
       false},
      {"vfat, an odd second kept to 2 s", &vfat, kAll, none, FileInstant{kEven2024 + 1, 0},
       "vfat keeps write times to 2 seconds", none, FileInstant{kEven2024, 0}, true},
      {"vfat, access date and odd second", &vfat, kAll, FileInstant{kEven2024, 0},
       FileInstant{kEven2024 + 1, 500},
       "vfat keeps access times to the day and write times to 2 seconds", FileInstant{kDay2024, 0},
       FileInstant{kEven2024, 0}, true},
      {"vfat, 1979 kept as 1980", &vfat, 315'532'800, none, FileInstant{315'532'798, 0},
       "vfat cannot hold the date w as a write time; the old times were put back", none, none,
       true},
      {"ntfs, kept to 100 ns", &ntfs, kAll, FileInstant{kEven2024, 123'456'789}, none,
       "ntfs keeps access times to 100 ns", FileInstant{kEven2024, 123'456'700}, none, true},
      {"unknown FUSE, 1901 refused unwritten", &fuse, kAll, none, y1901,
       "fuseblk cannot hold the date w as a write time", none, none, false},
      {"unknown FUSE, common dates", &fuse, kAll, FileInstant{kEven2024, 1}, none, nullptr, none,
       none, false},
      {"not known: looked at even in common dates", &nfs, kAll, none, FileInstant{kEven2024, 0},
       nullptr, none, none, true},
      {"not known: another date fails", &nfs, 1'000'000'000, none, FileInstant{999'999'999, 0},
       "nfs4 cannot hold the date w as a write time; the old times were put back", none, none,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeFileSystem fs(testing::FakeFileSystem::Backing::Memory);
    fs.kind = *c.kind;
    fs.roundsToKind = true;
    fs.earliest = c.earliest;
    const platform::ItemTimes original{std::nullopt, {kOriginalAccess, 0}, {kOriginalWrite, 0}};
    fs.items["/f"] = original;
    const WriteOutcome outcome =
        WriteWantedTimes("/f", {none, c.access, c.write}, {"c", "a", "w"}, fs);
    const platform::ItemTimes& now = fs.items["/f"];
    if (c.reason == nullptr || outcome.ok) {
      EXPECT_TRUE(outcome.ok) << outcome.reason;
      EXPECT_EQ(outcome.reason, c.reason ? c.reason : "");
      EXPECT_EQ(outcome.rounded[1], c.roundedAccess);
      EXPECT_EQ(outcome.rounded[2], c.roundedWrite);
      EXPECT_EQ(now.access, c.roundedAccess.value_or(c.access.value_or(original.access)));
      EXPECT_EQ(now.write, c.roundedWrite.value_or(c.write.value_or(original.write)));
    } else {
      EXPECT_EQ(outcome.reason, c.reason);
      EXPECT_EQ(now.access, original.access);
      EXPECT_EQ(now.write, original.write);
    }
    EXPECT_EQ(fs.Read().empty(), !c.readBack);
  }
}

// On a real ext4: a date before 1901-12-13 20:45:52 or after 2446 is kept as the nearest one ext4
// holds; the entry fails and keeps its times. The first second ext4 holds, and 2100, are written.
TEST(WriteWantedTimes, OnExt4AClampFailsTheEntryAndKeepsItsTimes) {
  testing::MountedImage ext4(testing::MountedImage::Kind::Ext4);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ext4);
  const std::string file = ext4.File("a.txt");
  struct Case {
    const char* what;
    FileInstant write;
    bool written;
  };
  const std::vector<Case> cases = {
      {"1901-12-12", {Utc(1901, 12, 12, 0, 0, 0), 0}, false},
      {"the first second ext4 holds", {-2'147'483'648, 0}, true},
      {"one before it", {-2'147'483'649, 0}, false},
      {"2100", {Utc(2100, 1, 1, 0, 0, 0), 0}, true},
      {"9999-12-31", {Utc(9999, 12, 31, 0, 0, 0), 0}, false},
  };
  platform::ItemKindFinder kinds(platform::RealFileSystem());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::SetItemTimes(file, kOriginalAccess, kOriginalWrite, 5, 6);
    const WriteOutcome outcome =
        WriteWantedTimes(file, {std::nullopt, std::nullopt, c.write}, {"c", "a", "w"},
                         platform::RealFileSystem(), &kinds);
    std::string reason;
    const auto info = platform::RealFileSystem().ReadItem(file, reason);
    ASSERT_TRUE(info) << reason;
    EXPECT_EQ(info->times.access, (FileInstant{kOriginalAccess, 5}));
    if (c.written) {
      EXPECT_TRUE(outcome.ok) << outcome.reason;
      EXPECT_EQ(info->times.write, c.write);
    } else {
      EXPECT_EQ(outcome.reason,
                "ext4 cannot hold the date w as a write time; the old times were put back");
      EXPECT_EQ(info->times.write, (FileInstant{kOriginalWrite, 6}));
    }
  }
}

// exfat-fuse answers a read back from its memory (1901 as asked) and writes 1980 at the next
// mount: a date outside the ones every block file system holds is refused before it is written.
TEST(WriteWantedTimes, OnAFuseDriverADoubtfulDateIsRefusedUnwritten) {
  testing::MountedImage exfat(testing::MountedImage::Kind::Exfat);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(exfat);
  const std::string file = exfat.File("a.txt");
  testing::SetItemTimes(file, kOriginalAccess, kOriginalWrite);
  const WriteOutcome refused = WriteWantedTimes(
      file, {std::nullopt, FileInstant{Utc(1901, 12, 12, 0, 0, 0), 0}, std::nullopt},
      {"c", "a", "w"}, platform::RealFileSystem());
  EXPECT_EQ(refused.reason, "fuseblk cannot hold the date a as an access time");
  std::string reason;
  EXPECT_EQ(platform::RealFileSystem().ReadItem(file, reason)->times.access,
            (FileInstant{kOriginalAccess, 0}));
  const WriteOutcome written =
      WriteWantedTimes(file, {std::nullopt, std::nullopt, FileInstant{kEven2024, 0}},
                       {"c", "a", "w"}, platform::RealFileSystem());
  EXPECT_TRUE(written.ok) << written.reason;
}

// On a real vfat: write times to 2 seconds, access times to the day. An even second is written
// as asked; an odd one is written as the second before and said so; an access time becomes its
// date.
TEST(WriteWantedTimes, OnVfatTimesAreKeptToItsStepsAndSaidSo) {
  testing::MountedImage vfat(testing::MountedImage::Kind::Vfat);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(vfat);
  const std::string file = vfat.File("a.txt");
  const auto write = [&](std::optional<FileInstant> access, std::optional<FileInstant> write) {
    return WriteWantedTimes(file, {std::nullopt, access, write}, {"c", "a", "w"},
                            platform::RealFileSystem());
  };
  std::string reason;
  const WriteOutcome even = write(std::nullopt, FileInstant{kEven2024, 0});
  EXPECT_TRUE(even.ok) << even.reason;
  EXPECT_EQ(even.reason, "");
  EXPECT_EQ(platform::RealFileSystem().ReadItem(file, reason)->times.write,
            (FileInstant{kEven2024, 0}));

  const WriteOutcome odd = write(FileInstant{kEven2024, 0}, FileInstant{kEven2024 + 1, 0});
  EXPECT_TRUE(odd.ok) << odd.reason;
  EXPECT_EQ(odd.reason, "vfat keeps access times to the day and write times to 2 seconds");
  EXPECT_EQ(odd.rounded[2], (FileInstant{kEven2024, 0}));
  ASSERT_TRUE(odd.rounded[1]);
  // The day begins at midnight of the zone the driver was mounted with.
  EXPECT_LE(odd.rounded[1]->seconds, kEven2024);
  EXPECT_GT(odd.rounded[1]->seconds, kEven2024 - 86'400);
  const auto info = platform::RealFileSystem().ReadItem(file, reason);
  EXPECT_EQ(info->times.write, *odd.rounded[2]);
  EXPECT_EQ(info->times.access, *odd.rounded[1]);

  const WriteOutcome early = write(std::nullopt, FileInstant{Utc(1979, 6, 1, 0, 0, 0), 0});
  EXPECT_EQ(early.reason,
            "vfat cannot hold the date w as a write time; the old times were put back");
  EXPECT_EQ(platform::RealFileSystem().ReadItem(file, reason)->times.write, *odd.rounded[2]);
}

}  // namespace
}  // namespace stampwright
