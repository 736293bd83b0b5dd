#include "core/platform/embedded_date_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/date_fixtures.h"
#include "support/temp_dir.h"

namespace stampwright::platform {
namespace {

using testing::DateFixture;

StatedTime At(int y, int mo, int d, int h, int mi, int s, std::uint32_t ns = 0,
              std::optional<std::int32_t> offset = std::nullopt) {
  return StatedTime{y, mo, d, h, mi, s, ns, offset};
}

struct ReaderCase {
  const char* file;
  std::optional<StatedTime> expected;
  const char* reasonPart;  // when nothing is expected: a part of the reason
};

void Check(DateReading (*read)(const std::string&), const ReaderCase& c) {
  SCOPED_TRACE(c.file);
  const DateReading reading = read(DateFixture(c.file));
  EXPECT_EQ(reading.time, c.expected);
  if (!c.expected) {
    EXPECT_NE(reading.reason.find(c.reasonPart), std::string::npos) << reading.reason;
  }
}

// Every fixture through the photo reader: dates where the photo has one, with its fraction and
// offset; a reason, and no crash, for photos without a date, broken photos and other files.
TEST(ReadPhotoDate, FindsTheDateTakenOrSaysWhyNot) {
  const ReaderCase cases[] = {
      {"taken.jpg", At(2019, 8, 14, 10, 31, 7), ""},
      {"taken_offset.jpg", At(2019, 8, 14, 10, 31, 7, 250'000'000, 7200), ""},
      {"taken.tif", At(2021, 3, 4, 5, 6, 7), ""},
      {"xmp_only.png", At(2020, 2, 29, 23, 59, 58, 0, -18000), ""},
      {"plain.jpg", std::nullopt, "no date taken"},
      {"no_date.jpg", std::nullopt, "no date taken"},
      {"unset_date.jpg", std::nullopt, "no date taken"},
      {"truncated.jpg", std::nullopt, "cannot be read"},
      {"garbage_exif.jpg", std::nullopt, ""},
      {"lying_exif.jpg", std::nullopt, ""},
      {"empty.mp4", std::nullopt, "empty"},
      {"text.jpg", std::nullopt, "not a photo format"},
      {"clip.mp4", std::nullopt, "a video"},
      {"apple.mov", std::nullopt, "a video"},
      {"no_such_file.jpg", std::nullopt, "No such file"},
  };
  for (const ReaderCase& c : cases) Check(ReadPhotoDate, c);
}

TEST(ReadVideoDate, FindsTheRecordingDateOrSaysWhyNot) {
  const ReaderCase cases[] = {
      {"clip.mp4", At(2019, 8, 14, 8, 31, 7, 0, 0), ""},
      // Apple's date names its zone; it wins over the UTC creation_time beside it.
      {"apple.mov", At(2019, 8, 14, 10, 31, 7, 0, 7200), ""},
      {"clip_no_date.mp4", std::nullopt, "no creation time"},
      {"empty.mp4", std::nullopt, "empty"},
      {"text.mp4", std::nullopt, "cannot be read"},
      {"taken.jpg", std::nullopt, "not an MP4"},
      {"no_such_file.mp4", std::nullopt, "No such file"},
  };
  for (const ReaderCase& c : cases) Check(ReadVideoDate, c);
}

// Only regular files are read: a FIFO named like a photo must not block the reader (opening it
// for reading would wait for a writer), a folder is refused, and a symbolic link is not
// followed, even to a photo with a date.
TEST(EmbeddedDateReaders, ReadOnlyRegularFilesAndNeverFollowLinks) {
  testing::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir / "folder.mp4").c_str(), 0700), 0);
  ASSERT_EQ(symlink(DateFixture("taken.jpg").c_str(), (dir / "link.jpg").c_str()), 0);
  ASSERT_EQ(symlink(DateFixture("clip.mp4").c_str(), (dir / "link.mp4").c_str()), 0);
  for (auto read : {ReadPhotoDate, ReadVideoDate}) {
    const DateReading pipe = read(dir / "pipe.jpg");
    EXPECT_FALSE(pipe.time);
    EXPECT_EQ(pipe.reason, "not a regular file");
    const DateReading folder = read(dir / "folder.mp4");
    EXPECT_FALSE(folder.time);
    EXPECT_EQ(folder.reason, "a folder");
  }
  EXPECT_EQ(ReadPhotoDate(dir / "link.jpg").reason, "a symbolic link");
  EXPECT_EQ(ReadVideoDate(dir / "link.mp4").reason, "a symbolic link");
}

// Reading a file for its date leaves its access time as it was, also where the file system
// would move it (an access time older than the write time, as relatime moves).
TEST(EmbeddedDateReaders, LeaveTheAccessTimeAsItWas) {
  testing::TempDir dir;
  for (const char* name : {"taken.tif", "taken_offset.jpg", "clip.mp4"}) {
    SCOPED_TRACE(name);
    const std::string copy = dir / name;
    std::filesystem::copy_file(DateFixture(name), copy);
    const timespec times[2] = {{978307200, 5}, {UTIME_OMIT, UTIME_OMIT}};  // access: 2001
    ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
    EXPECT_TRUE(ReadPhotoDate(copy).time || ReadVideoDate(copy).time);
    struct stat st {};
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, 978307200);
    EXPECT_EQ(st.st_atim.tv_nsec, 5);
  }
}

// Damaged copies of every kind of fixture (bytes changed, 0xff runs, lengths cut short, the same
// fixed seed every run) give a date or a reason, never a crash or a sanitizer report: the
// libraries read them through this program's file adapters.
TEST(EmbeddedDateReaders, SurviveDamagedFiles) {
  testing::TempDir dir;
  const std::string damaged = dir / "damaged";
  std::mt19937 random(20190814);
  for (const char* name :
       {"taken_offset.jpg", "taken.tif", "xmp_only.png", "clip.mp4", "apple.mov"}) {
    std::ifstream in(DateFixture(name), std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_FALSE(original.empty()) << name;
    for (int round = 0; round < 150; ++round) {
      std::string bytes = original;
      for (unsigned edit = 0, edits = 1 + random() % 8; edit < edits; ++edit) {
        const std::size_t at = random() % bytes.size();
        switch (random() % 3) {
          case 0:
            bytes[at] = static_cast<char>(random());
            break;
          case 1:
            bytes.replace(at & ~std::size_t{3}, 4, 4, '\xff');
            break;
          default:
            bytes.resize(at + 1);
            break;
        }
      }
      std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
      for (auto reader : {ReadPhotoDate, ReadVideoDate}) {
        const DateReading reading = reader(damaged);
        EXPECT_TRUE(reading.time || !reading.reason.empty());
        if (reading.time) {
          EXPECT_TRUE(IsValid(*reading.time));
        }
      }
    }
  }
}

// Many threads reading the same and different files at once get what one thread gets.
TEST(EmbeddedDateReaders, GiveTheSameOnManyThreadsAtOnce) {
  const std::vector<std::string> files = {"taken.jpg",        "taken_offset.jpg", "xmp_only.png",
                                          "garbage_exif.jpg", "clip.mp4",         "apple.mov"};
  std::vector<std::optional<StatedTime>> alone;
  for (const std::string& f : files) {
    const bool video = f.ends_with(".mp4") || f.ends_with(".mov");
    alone.push_back((video ? ReadVideoDate : ReadPhotoDate)(DateFixture(f)).time);
  }
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round)
        for (std::size_t i = 0; i < files.size(); ++i) {
          const bool video = files[i].ends_with(".mp4") || files[i].ends_with(".mov");
          if ((video ? ReadVideoDate : ReadPhotoDate)(DateFixture(files[i])).time != alone[i])
            ++mismatches[t];
        }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace stampwright::platform
