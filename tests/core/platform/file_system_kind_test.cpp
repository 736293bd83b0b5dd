/*
 * Tests how the program names a file system and what it says about its times. It covers parsing
 * single mount-table lines, and the choice DecideFileSystemKind makes from a magic number, a mount
 * type and whether the item answers the NTFS attribute. It also checks the step and sure range
 * each kind gives for creation, access and write times. Further tests mount real images through
 * MountedImage and check, through FileSystemKinds, that names, settable creation times and sure
 * instants hold on the real systems. An image that cannot be mounted is skipped and its reason
 * collected.
 */
#include "core/platform/file_system_kind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/directory_reader.h"
#include "support/mounted_image.h"
#include "support/temp_tree.h"

namespace stampwright::platform {
namespace {

using testing::MountedImage;

TEST(MountInfoLine, ReadsDeviceTypeSourceAndMountPointAndRefusesOtherLines) {
  struct Case {
    const char* line;
    std::optional<MountInfoEntry> expected;
  };
  // The mount point is the fifth field, not the root inside the mount, so the first line gives
  // "/mnt2". Optional fields before "-" vary in number, "\040" and "\134" become a space and a
  // backslash, and a lone trailing backslash is kept. A line is refused if it has no "-", if its
  // device is not digits:digits or is too large, or if it has an empty type or no source.
  const std::vector<Case> cases = {
      {"36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue",
       MountInfoEntry{98, 0, "ext3", "/dev/root", "/mnt2"}},
      {"46 28 7:0 / /tmp/m rw,relatime - fuseblk /dev/loop0 rw,user_id=0,allow_other",
       MountInfoEntry{7, 0, "fuseblk", "/dev/loop0", "/tmp/m"}},
      {"50 28 0:52 / /mnt rw shared:3 master:2 propagate_from:1 - fuse.sshfs me@host:/x rw",
       MountInfoEntry{0, 52, "fuse.sshfs", "me@host:/x", "/mnt"}},
      {"51 28 259:3 / /media/My\\040Disk rw - ntfs3 /dev/My\\040Disk\\134x rw",
       MountInfoEntry{259, 3, "ntfs3", "/dev/My Disk\\x", "/media/My Disk"}},
      {"52 28 0:53 / /n rw - cifs //server/share\\ rw",
       MountInfoEntry{0, 53, "cifs", "//server/share\\", "/n"}},
      {"", std::nullopt},
      {"36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 ext3 /dev/root rw", std::nullopt},
      {"36 35 98-0 /mnt1 /mnt2 rw - ext3 /dev/root rw", std::nullopt},
      {"36 35 98: /mnt1 /mnt2 rw - ext3 /dev/root rw", std::nullopt},
      {"36 35 :0 /mnt1 /mnt2 rw - ext3 /dev/root rw", std::nullopt},
      {"36 35 98:0x /mnt1 /mnt2 rw - ext3 /dev/root rw", std::nullopt},
      {"36 35 99999999999:0 /mnt1 /mnt2 rw - ext3 /dev/root rw", std::nullopt},
      {"36 35 98:0 /mnt1 /mnt2 rw -  /dev/root rw", std::nullopt},
      {"36 35 98:0 /mnt1 /mnt2 rw - ext3", std::nullopt},
      {"- - - - - - - - - -", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<MountInfoEntry> got = ParseMountInfoLine(c.line);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    // Nothing more to compare when the line was rightly refused.
    if (!got) continue;
    EXPECT_EQ(got->major, c.expected->major);
    EXPECT_EQ(got->minor, c.expected->minor);
    EXPECT_EQ(got->type, c.expected->type);
    EXPECT_EQ(got->source, c.expected->source);
    EXPECT_EQ(got->mountPoint, c.expected->mountPoint);
  }
}

// The name comes from the mount table where it has one, else from the magic number; FUSE mounts
// are NTFS only when the item answers the NTFS attribute, whatever the mount calls itself; only
// ntfs-3g and SMB take creation times.
TEST(FileSystemKind, IsDecidedFromMagicMountTypeAndTheNtfsAttribute) {
  struct Case {
    std::uint64_t magic;
    const char* mountType;
    bool answersNtfs;
    const char* name;
    CreationAttribute attribute;
    bool onLinks;
  };
  using A = CreationAttribute;
  // An empty mount type falls back to a name from the magic number, while a given mount type is
  // kept, so ext2 stays ext2. FUSE types drop their "fuse." prefix unless nothing follows it. An
  // unknown magic is named by its hexadecimal value without padding.
  const std::vector<Case> cases = {
      {0xEF53, "ext4", false, "ext4", A::None, false},
      {0xEF53, "ext2", false, "ext2", A::None, false},
      {0xEF53, "", false, "ext4", A::None, false},
      {0x9123683E, "", false, "btrfs", A::None, false},
      {0x01021994, "tmpfs", false, "tmpfs", A::None, false},
      {0x7366746E, "ntfs3", false, "ntfs3", A::None, false},
      {0x5346544E, "", false, "ntfs", A::None, false},
      {0x4D44, "vfat", false, "vfat", A::None, false},
      {0xFF534D42, "cifs", false, "cifs", A::Smb, false},
      {0xFE534D42, "smb3", false, "smb3", A::Smb, false},
      {0xFF534D42, "", false, "cifs", A::Smb, false},
      {0x65735546, "fuseblk", true, "ntfs", A::Ntfs, true},
      {0x65735546, "fuse", true, "ntfs", A::Ntfs, true},
      {0x65735546, "fuseblk", false, "fuseblk", A::None, false},
      {0x65735546, "fuse.sshfs", false, "sshfs", A::None, false},
      {0x65735546, "fuse.", false, "fuse.", A::None, false},
      {0x65735546, "", false, "fuse", A::None, false},
      {0x12345678, "", false, "file system 0x12345678", A::None, false},
      {0, "", false, "file system 0x0", A::None, false},
      // Only FUSE is asked for the NTFS attribute; elsewhere an answer means nothing.
      {0xEF53, "ext4", true, "ext4", A::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileSystemKind kind = DecideFileSystemKind(c.magic, c.mountType, c.answersNtfs);
    EXPECT_EQ(kind.name, c.name);
    EXPECT_EQ(kind.attribute, c.attribute);
    EXPECT_EQ(kind.settableOnLinks, c.onLinks);
    // Setting on a non-link is the same as CreationSettable; setting on a link follows
    // settableOnLinks alone.
    EXPECT_EQ(kind.CreationSettable(), c.attribute != A::None);
    EXPECT_EQ(kind.CreationSettableOn(false), c.attribute != A::None);
    EXPECT_EQ(kind.CreationSettableOn(true), c.onLinks);
  }
}

// How each kind keeps times: the step of each kind of time, and whether an instant is sure (kept
// exactly, so a write needs no look back). FAT keeps access dates of local days: none is sure.
TEST(FileSystemKind, KeepsEachKindOfTimeToItsStepWithinItsSureDates) {
  constexpr std::uint64_t kFuse = 0x65735546;
  struct Case {
    const char* what;
    std::uint64_t magic;
    const char* mountType;
    bool answersNtfs;
    char time;  // 'c', 'a' or 'w'
    FileInstant instant;
    // The step is in nanoseconds: 2'000'000'000 is two seconds, 10'000'000 is ten milliseconds and
    // 86'400'000'000'000 is one day.
    std::int64_t step;
    bool sure;
    // In these cases it is false only for FUSE mounts that do not answer the NTFS attribute.
    bool readBackTells;
  };
  const FileInstant day{1'709'802'930, 0};  // 2024-03-07 09:15:30 UTC, an even second
  // This is one second after an even second, off a 2 s step, so vfat's write time does not surely
  // hold it.
  const FileInstant odd{day.seconds + 1, 0};
  const FileInstant fraction{day.seconds, 123'456'789};
  // 123'456'700 is a multiple of 100 ns while 123'456'789 is not, which makes ntStep sure on a 100
  // ns step and fraction not.
  const FileInstant ntStep{day.seconds, 123'456'700};
  // These are the smallest and largest signed 32-bit seconds, each with its neighbour one second
  // outside.
  const FileInstant first32{-2'147'483'648, 0};  // 1901-12-13 20:45:52
  const FileInstant before32{-2'147'483'649, 0};
  const FileInstant last32{2'147'483'647, 0};  // 2038-01-19 03:14:07
  const FileInstant after32{2'147'483'648, 0};
  const FileInstant year1{-62'135'596'800, 0};
  const FileInstant year9999{253'402'300'799, 0};
  const FileInstant year1600{-11'644'473'601, 0};
  const FileInstant year1979{315'532'799, 0};
  const std::vector<Case> cases = {
      {"ext4, nanoseconds", 0xEF53, "ext4", false, 'w', fraction, 1, true, true},
      {"ext4, first 32-bit second", 0xEF53, "ext4", false, 'a', first32, 1, true, true},
      {"ext4, before it (ext4 keeps 1901-12-13)", 0xEF53, "ext4", false, 'w', before32, 1, false,
       true},
      {"ext4, last 32-bit second", 0xEF53, "ext4", false, 'w', last32, 1, true, true},
      {"ext4, after it (small inodes stop there)", 0xEF53, "ext4", false, 'w', after32, 1, false,
       true},
      {"xfs, before 1901", 0x58465342, "xfs", false, 'w', before32, 1, false, true},
      {"btrfs, year 1", 0x9123683E, "btrfs", false, 'w', year1, 1, true, true},
      {"tmpfs, year 9999", 0x01021994, "tmpfs", false, 'a', year9999, 1, true, true},
      {"ntfs-3g, on a 100 ns step", kFuse, "fuseblk", true, 'w', ntStep, 100, true, true},
      {"ntfs-3g, between steps", kFuse, "fuseblk", true, 'a', fraction, 100, false, true},
      {"ntfs-3g, creation before 1601", kFuse, "fuseblk", true, 'c', year1600, 100, false, true},
      {"ntfs3, year 9999", 0x7366746E, "ntfs3", false, 'w', year9999, 100, true, true},
      {"vfat, even second", 0x4D44, "vfat", false, 'w', day, 2'000'000'000, true, true},
      {"vfat, odd second", 0x4D44, "vfat", false, 'w', odd, 2'000'000'000, false, true},
      {"vfat, before 1980", 0x4D44, "vfat", false, 'w', year1979, 2'000'000'000, false, true},
      {"vfat, access date", 0x4D44, "vfat", false, 'a', day, 86'400'000'000'000, false, true},
      {"vfat, creation", 0x4D44, "vfat", false, 'c', fraction, 10'000'000, false, true},
      {"exfat, write to 10 ms", 0x2011BAB0, "exfat", false, 'w', odd, 10'000'000, true, true},
      {"exfat, access to 2 s", 0x2011BAB0, "exfat", false, 'a', odd, 2'000'000'000, false, true},
      {"cifs: the server decides", 0xFF534D42, "cifs", false, 'w', day, 100, false, true},
      {"unknown FUSE, common dates", kFuse, "fuseblk", false, 'w', fraction, 1, true, false},
      {"unknown FUSE, before 1980", kFuse, "fuse.sshfs", false, 'w', year1979, 1, false, false},
      {"unknown FUSE, after 2037", kFuse, "fuseblk", false, 'a', last32, 1, false, false},
      {"nfs: not known", 0x6969, "nfs4", false, 'w', day, 1, false, true},
      {"overlay: not known", 0x794C7630, "overlay", false, 'w', day, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileSystemKind kind = DecideFileSystemKind(c.magic, c.mountType, c.answersNtfs);
    // Picks the rules for the time the case names; any letter other than 'c' or 'a' means write.
    const TimeKeeping& keeping = c.time == 'c'   ? kind.creation
                                 : c.time == 'a' ? kind.access
                                                 : kind.write;
    EXPECT_EQ(keeping.step, c.step);
    EXPECT_EQ(keeping.SurelyHolds(c.instant), c.sure);
    // readBackTells belongs to the kind, not to one time, so every case checks it.
    EXPECT_EQ(kind.readBackTells, c.readBackTells);
  }
}

// What a kind says it surely keeps, the real file system keeps exactly: the first and the last
// sure instant on a step and one between, for access and write times, read back after a write.
TEST(FileSystemKind, SureDatesAreKeptExactlyOnRealFileSystems) {
  using K = MountedImage::Kind;
  // Reasons of skipped images are gathered, so every mountable kind is still tested before the
  // skip is reported.
  std::string skipped;
  for (const K k : {K::Ext4, K::Xfs, K::Btrfs, K::Tmpfs, K::Ntfs, K::Vfat}) {
    MountedImage image(k);
    if (!image.SkipReason().empty()) {
      skipped += " " + image.SkipReason() + ";";
      continue;
    }
    const std::string file = image.File("file.txt", "x");
    FileSystemKinds kinds;
    std::string reason;
    const std::optional<FileSystemKind> kind = kinds.KindOf(file, reason);
    ASSERT_TRUE(kind) << reason;
    SCOPED_TRACE(kind->name);
    for (const bool isAccess : {true, false}) {
      const TimeKeeping& keeping = isAccess ? kind->access : kind->write;
      // The step in whole seconds, at least one. vfat's write step 2'000'000'000 gives 2, and a
      // nanosecond step gives 0 and so 1.
      const std::int64_t stepSeconds = std::max<std::int64_t>(1, keeping.step / 1'000'000'000);
      // heldFrom is rounded up to a multiple of the step. With a step of 2, heldFrom 5 gives 6 and
      // -3 gives -2, because C++ gives -3 % 2 as -1.
      const std::int64_t first =
          keeping.heldFrom + (stepSeconds - keeping.heldFrom % stepSeconds) % stepSeconds;
      // heldUntil is rounded down to the step, so 7 with a step of 2 gives 6.
      const std::int64_t last = keeping.heldUntil - keeping.heldUntil % stepSeconds;
      // The third instant has 123'456'800 ns, which is on a 100 ns step, when the step is under a
      // second, and no fraction otherwise.
      for (const FileInstant t :
           {FileInstant{first, 0}, FileInstant{last, 0},
            FileInstant{1'709'802'930, keeping.step < 1'000'000'000 ? 123'456'800u : 0u}}) {
        if (!keeping.SurelyHolds(t)) continue;  // FAT's access dates: none is sure
        SCOPED_TRACE(std::to_string(t.seconds) + (isAccess ? " access" : " write"));
        // Only the time under test is set; the other is passed as nullopt.
        ASSERT_TRUE(RealFileSystem().SetTimes(file, isAccess ? std::optional(t) : std::nullopt,
                                              isAccess ? std::nullopt : std::optional(t), reason))
            << reason;
        const std::optional<ItemInfo> info = ReadPathItem(file, reason);
        ASSERT_TRUE(info) << reason;
        // The instant read back must equal the one written exactly, with no rounding.
        EXPECT_EQ(isAccess ? info->times.access : info->times.write, t);
      }
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "SKIPPED: file systems not available here:" << skipped;
}

bool StatxReportsBirth(const std::string& path) {
  // AT_SYMLINK_NOFOLLOW reads a link itself. The birth time counts only when the call succeeds and
  // statx sets STATX_BTIME in the returned mask.
  struct statx st;
  return statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) == 0 &&
         (st.stx_mask & STATX_BTIME) != 0;
}

// On real file systems mounted here: the name, whether the creation time can be set, on links
// too, whether statx reports a birth time for their items, and whether the creation time is read
// at all (from statx or the file system's attribute).
TEST(FileSystemKind, OfRealFileSystems) {
  struct Case {
    MountedImage::Kind kind;
    const char* name;
    bool settable;
    bool settableOnLinks;
    bool statxBirth;
    bool creationRead;
  };
  using K = MountedImage::Kind;
  // NTFS gives no birth time through statx, yet its creation time is still read from the file
  // system's attribute. The exFAT image is named by its mount type and reads no creation time.
  const std::vector<Case> cases = {
      {K::Ntfs, "ntfs", true, true, false, true},
      {K::Ext4, "ext4", false, false, true, true},
      {K::Xfs, "xfs", false, false, true, true},
      {K::Btrfs, "btrfs", false, false, true, true},
      {K::Tmpfs, "tmpfs", false, false, true, true},
      {K::Exfat, "fuseblk", false, false, false, false},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MountedImage image(c.kind);
    if (!image.SkipReason().empty()) {
      skipped += std::string(" ") + c.name + ": " + image.SkipReason() + ";";
      continue;
    }
    const std::string file = image.File("file.txt", "x");
    const std::string folder = image.Folder("folder");
    // The mount point itself is checked, besides a file and a folder inside it.
    std::vector<std::string> paths = {file, folder, image.Root()};
    if (c.kind != K::Exfat) paths.push_back(image.Link("link", "file.txt"));  // exFAT has none
    FileSystemKinds kinds;
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      std::string reason;
      const std::optional<FileSystemKind> kind = kinds.KindOf(path, reason);
      ASSERT_TRUE(kind) << reason;
      EXPECT_EQ(kind->name, c.name);
      EXPECT_EQ(kind->CreationSettable(), c.settable);
      EXPECT_EQ(kind->settableOnLinks, c.settableOnLinks);
      const std::optional<ItemInfo> info = ReadPathItem(path, reason);
      ASSERT_TRUE(info) << reason;
      // The birth report from statx and the creation time the program reads are compared
      // separately, since for NTFS they differ.
      EXPECT_EQ(StatxReportsBirth(path), c.statxBirth);
      EXPECT_EQ(info->times.birth.has_value(), c.creationRead);
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "SKIPPED: file systems not available here:" << skipped;
}

// A link is judged by the file system it lives on, not by its target's; an item that cannot be
// reached gives the system's reason; the mount table is only a help for names.
TEST(FileSystemKind, LinksAreNotFollowedAndMissingItemsFail) {
  MountedImage ntfs(MountedImage::Kind::Ntfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
  MountedImage tmpfs(MountedImage::Kind::Tmpfs);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(tmpfs);
  // Each link lives on one file system and points into the other.
  const std::string intoNtfs = tmpfs.Link("into-ntfs", ntfs.File("target"));
  const std::string intoTmpfs = ntfs.Link("into-tmpfs", tmpfs.File("target"));

  // With no mount table the names still come out, from the magic number and the NTFS attribute.
  FileSystemKinds kinds("/nonexistent/mountinfo");
  std::string reason;
  // Each link is named by its own file system, the opposite of its target's.
  EXPECT_EQ(kinds.KindOf(intoNtfs, reason)->name, "tmpfs");
  EXPECT_EQ(kinds.KindOf(intoTmpfs, reason)->name, "ntfs");
  EXPECT_FALSE(kinds.KindOf(tmpfs.Path("missing"), reason));
  EXPECT_EQ(reason, "No such file or directory");
}

// A device number is given again to the next file system mounted after an unmount (loop devices
// are reused first); what was learned of the old one must not stick to the new one.
TEST(FileSystemKind, ANewMountOnAReusedDeviceIsDecidedAfresh) {
  // One FileSystemKinds is kept across all four mounts. ext4 and NTFS alternate, so an answer kept
  // for a reused device would give the wrong name.
  FileSystemKinds kinds;
  std::string reason;
  for (const auto kind : {MountedImage::Kind::Ext4, MountedImage::Kind::Ntfs,
                          MountedImage::Kind::Ext4, MountedImage::Kind::Ntfs}) {
    // Each image lives only for its round, so the next one may be mounted on the same device.
    MountedImage image(kind);
    STAMPWRIGHT_SKIP_UNLESS_MOUNTED(image);
    const std::string file = image.File("file");
    const std::optional<FileSystemKind> got = kinds.KindOf(file, reason);
    ASSERT_TRUE(got) << reason;
    EXPECT_EQ(got->name, kind == MountedImage::Kind::Ntfs ? "ntfs" : "ext4");
  }
}

}  // namespace
}  // namespace stampwright::platform
