#include "core/platform/creation_time.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/directory_reader.h"
#include "core/platform/nt_time.h"
#include "support/mounted_image.h"

namespace stampwright::platform {
namespace {

using testing::MountedImage;

constexpr const char* kNtfsAttribute = "system.ntfs_crtime";

// The creation time as ntfs-3g keeps it on disk, read past the code under test.
std::optional<std::int64_t> TicksOnDisk(const std::string& path) {
  NtTimeBytes bytes{};
  if (lgetxattr(path.c_str(), kNtfsAttribute, bytes.data(), bytes.size()) != 8) return std::nullopt;
  return NtTimeFromLittleEndian(bytes);
}

void SetTicksOnDisk(const std::string& path, std::int64_t ticks) {
  const NtTimeBytes bytes = LittleEndianBytesOf(ticks);
  ASSERT_EQ(lsetxattr(path.c_str(), kNtfsAttribute, bytes.data(), bytes.size(), 0), 0) << path;
}

// Every instant is written to 100 ns and read back as written, on a file, a folder and a link
// (the link's own, its target keeps its time); the read agrees with what is on disk.
TEST(CreationTimeOnNtfs, IsWrittenAndReadTo100Nanoseconds) {
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  const std::string file = ntfs.File("file.txt", "content");
  const std::string folder = ntfs.Folder("folder");
  const std::string link = ntfs.Link("link", "file.txt");
  constexpr std::int64_t kTargetTicks = 130'000'000'000'000'007;
  constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

  struct Case {
    const char* what;
    FileInstant instant;
    std::int64_t ticks;
  };
  const std::vector<Case> cases = {
      {"1601-01-01", {-11'644'473'600, 0}, 0},
      {"1970-01-01", {0, 0}, kUnixEpochTicks},
      {"2026 with 7 digits of fraction",
       {1'781'526'896, 123'456'700},
       kUnixEpochTicks + 17'815'268'961'234'567},
      {"fraction below a tick",
       {1'781'526'896, 123'456'789},
       kUnixEpochTicks + 17'815'268'961'234'567},
      {"9999-12-31 23:59:59.9999999", {253'402'300'799, 999'999'999}, 2'650'467'743'999'999'999},
  };
  for (const std::string& path : {file, folder, link}) {
    SetTicksOnDisk(file, kTargetTicks);
    for (const Case& c : cases) {
      SCOPED_TRACE(path + ": " + c.what);
      EXPECT_EQ(WriteCreationAttribute(path, CreationAttribute::Ntfs, c.instant), "");
      EXPECT_EQ(TicksOnDisk(path), c.ticks);
      std::string reason;
      EXPECT_EQ(ReadCreationAttribute(path, CreationAttribute::Ntfs, reason),
                InstantFromNtTime(c.ticks))
          << reason;
      // Reading an item gives it as its creation time.
      const std::optional<ItemInfo> info = ReadPathItem(path, reason);
      ASSERT_TRUE(info) << reason;
      EXPECT_EQ(info->times.birth, InstantFromNtTime(c.ticks));
      if (path == link) {
        EXPECT_EQ(TicksOnDisk(file), kTargetTicks);
      }
    }
  }
}

// What cannot be written leaves the item as it was: a time before 1601, which NT time does not
// count, and an item that is not there; a read of a missing item gives the system's reason.
TEST(CreationTimeOnNtfs, RefusesWhatItCannotKeep) {
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  const std::string file = ntfs.File("file.txt");
  SetTicksOnDisk(file, 42);
  for (const FileInstant& early :
       {FileInstant{-11'644'473'601, 999'999'999}, FileInstant{-62'135'596'800, 0}}) {
    EXPECT_EQ(WriteCreationAttribute(file, CreationAttribute::Ntfs, early),
              "a creation time before 1601 cannot be kept");
  }
  EXPECT_EQ(TicksOnDisk(file), 42);

  const std::string missing = ntfs.Path("missing");
  EXPECT_EQ(WriteCreationAttribute(missing, CreationAttribute::Ntfs, {0, 0}),
            "No such file or directory");
  std::string reason;
  EXPECT_FALSE(ReadCreationAttribute(missing, CreationAttribute::Ntfs, reason));
  EXPECT_EQ(reason, "No such file or directory");
}

// Where the file system has no such attribute, neither read nor write works, and the write adds
// nothing under the attribute's name.
TEST(CreationTimeElsewhere, IsNotAddedAsAnAttribute) {
  for (const auto kind : {MountedImage::Kind::Ext4, MountedImage::Kind::Tmpfs}) {
    MountedImage image(kind);
    STAMPWRIGHT_SKIP_UNLESS_MOUNTED(image);
    const std::string file = image.File("file.txt");
    for (const auto attribute : {CreationAttribute::Ntfs, CreationAttribute::Smb}) {
      SCOPED_TRACE(static_cast<int>(attribute));
      EXPECT_NE(WriteCreationAttribute(file, attribute, {1'700'000'000, 0}), "");
      std::string reason;
      EXPECT_FALSE(ReadCreationAttribute(file, attribute, reason));
      EXPECT_NE(reason, "");
    }
    EXPECT_LT(lgetxattr(file.c_str(), kNtfsAttribute, nullptr, 0), 0);
    EXPECT_LT(lgetxattr(file.c_str(), "user.cifs.creationtime", nullptr, 0), 0);

    const FileInstant birth{1'600'000'000, 5};
    std::string reason;
    EXPECT_FALSE(ReadCreationAttribute(file, CreationAttribute::None, reason));
    EXPECT_EQ(WriteCreationAttribute(file, CreationAttribute::None, birth),
              "the file system keeps no creation time attribute");
  }
}

}  // namespace
}  // namespace stampwright::platform
