#include "core/platform/file_system_kind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    EXPECT_EQ(kind.CreationSettable(), c.attribute != A::None);
    EXPECT_EQ(kind.CreationSettableOn(false), c.attribute != A::None);
    EXPECT_EQ(kind.CreationSettableOn(true), c.onLinks);
  }
}

bool StatxReportsBirth(const std::string& path) {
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
  const std::string intoNtfs = tmpfs.Link("into-ntfs", ntfs.File("target"));
  const std::string intoTmpfs = ntfs.Link("into-tmpfs", tmpfs.File("target"));

  FileSystemKinds kinds("/nonexistent/mountinfo");
  std::string reason;
  EXPECT_EQ(kinds.KindOf(intoNtfs, reason)->name, "tmpfs");
  EXPECT_EQ(kinds.KindOf(intoTmpfs, reason)->name, "ntfs");
  EXPECT_FALSE(kinds.KindOf(tmpfs.Path("missing"), reason));
  EXPECT_EQ(reason, "No such file or directory");
}

// A device number is given again to the next file system mounted after an unmount (loop devices
// are reused first); what was learned of the old one must not stick to the new one.
TEST(FileSystemKind, ANewMountOnAReusedDeviceIsDecidedAfresh) {
  FileSystemKinds kinds;
  std::string reason;
  for (const auto kind : {MountedImage::Kind::Ext4, MountedImage::Kind::Ntfs,
                          MountedImage::Kind::Ext4, MountedImage::Kind::Ntfs}) {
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
