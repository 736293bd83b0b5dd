#include "core/platform/file_system_kind.h"

#include "core/platform/creation_time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <vector>

namespace stampwright::platform {
namespace {

// statfs magic numbers (linux/magic.h and the file systems' own sources).
constexpr std::uint64_t kFuseMagic = 0x65735546;
constexpr std::uint64_t kCifsMagic = 0xFF534D42;
constexpr std::uint64_t kSmb2Magic = 0xFE534D42;

struct MagicName {
  std::uint64_t magic;
  std::string_view name;
};
constexpr MagicName kMagicNames[] = {
    {0xEF53, "ext4"},  // ext2 and ext3 share it; the mount table tells them apart
    {0x58465342, "xfs"},     {0x9123683E, "btrfs"},    {0x01021994, "tmpfs"},
    {0x858458F6, "ramfs"},   {0x4D44, "vfat"},         {0x2011BAB0, "exfat"},
    {0x5346544E, "ntfs"},   // the kernel's older driver, and ntfs3 mounted as "ntfs"
    {0x7366746E, "ntfs3"},  // the kernel's ntfs3 driver
    {kCifsMagic, "cifs"},    {kSmb2Magic, "smb3"},     {0x6969, "nfs"},
    {0xF2F52010, "f2fs"},    {0xCA451A4E, "bcachefs"}, {0x2FC12FC1, "zfs"},
    {0x794C7630, "overlay"}, {0x73717368, "squashfs"}, {0xE0F5E1E2, "erofs"},
    {0x9660, "iso9660"},     {0x15013346, "udf"},      {0x482B, "hfsplus"},
    {0x9FA0, "proc"},        {0x62656572, "sysfs"},    {kFuseMagic, "fuse"},
};

constexpr const char* kNtfsCreationAttribute = "system.ntfs_crtime";

// Dates in seconds since 1970 (UTC).
constexpr std::int64_t kYear1 = -62'135'596'800;        // 0001-01-01 00:00:00
constexpr std::int64_t kYear9999End = 253'402'300'799;  // 9999-12-31 23:59:59
constexpr std::int64_t kNtEpoch = -11'644'473'600;      // 1601-01-01 00:00:00
constexpr std::int64_t kInt32From = -2'147'483'648;     // 1901-12-13 20:45:52
constexpr std::int64_t kInt32Until = 2'147'483'647;     // 2038-01-19 03:14:07
// FAT and exFAT count local time from 1980 to 2107: a day inside either end is sure in any zone.
constexpr std::int64_t kFatFrom = 315'619'200;     // 1980-01-02 00:00:00
constexpr std::int64_t kFatUntil = 4'354'646'400;  // 2107-12-30 00:00:00
// The dates every block file system holds, whatever it is: FAT's start, 32-bit seconds' end.
constexpr std::int64_t kAnyFrom = kFatFrom;
constexpr std::int64_t kAnyUntil = 2'145'830'400;  // 2037-12-31 00:00:00
constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t kDay = 86'400 * kSecond;

constexpr TimeKeeping Keeping(std::int64_t step, std::int64_t from, std::int64_t until) {
  TimeKeeping k;
  k.step = step;
  k.heldFrom = from;
  k.heldUntil = until;
  return k;
}

void KeepAll(FileSystemKind& kind, const TimeKeeping& keeping) {
  kind.creation = kind.access = kind.write = keeping;
}

// How the file systems this program knows keep times, by the name the kind has. The kernel's
// drivers clamp a date beyond the range and round to the step as soon as it is set, so a time
// read back right after shows what they keep. Every other file system leaves no instant sure:
// each write is read back and must come back exactly as asked.
void SetTimeKeeping(FileSystemKind& kind) {
  const std::string& n = kind.name;
  if (n == "ext2" || n == "ext3" || n == "ext4" || n == "xfs") {
    // 128-byte ext inodes and XFS without bigtime stop at 32-bit seconds.
    KeepAll(kind, Keeping(1, kInt32From, kInt32Until));
  } else if (n == "btrfs" || n == "tmpfs" || n == "ramfs") {
    KeepAll(kind, Keeping(1, kYear1, kYear9999End));  // 64-bit seconds
  } else if (n == "ntfs" || n == "ntfs3") {
    KeepAll(kind, Keeping(100, kNtEpoch, kYear9999End));  // NT time
  } else if (n == "vfat" || n == "msdos") {
    kind.creation = Keeping(10'000'000, kFatFrom, kFatUntil);
    kind.write = Keeping(2 * kSecond, kFatFrom, kFatUntil);
    // The date only, of a day that begins at local midnight: no instant is sure.
    kind.access = Keeping(kDay, 1, 0);
  } else if (n == "exfat") {
    kind.creation = kind.write = Keeping(10'000'000, kFatFrom, kFatUntil);
    kind.access = Keeping(2 * kSecond, kFatFrom, kFatUntil);
  } else if (n == "cifs" || n == "smb3") {
    KeepAll(kind, Keeping(100, 1, 0));  // NT time, on whatever the server keeps it
  }
}

// Kernels before 6.8 know only the mount id that is given again after an unmount.
constexpr unsigned kStatxMountId = 0x1000;
constexpr unsigned kStatxMountIdUnique = 0x4000;

std::string ErrorText(int err) {
  char buffer[256];
  // GNU strerror_r: returns the text, which may or may not be in buffer.
  return strerror_r(err, buffer, sizeof buffer);
}

bool ParseNumber(std::string_view text, std::uint32_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Mount table texts write a blank, tab, newline and backslash as \ and three octal digits.
std::string DecodeMountText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string_view digits = text.substr(i + 1, 3);
      bool octal = true;
      for (const char c : digits) octal = octal && c >= '0' && c <= '7';
      if (octal) {
        const int value = (digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0');
        if (value <= 0xFF) {
          out.push_back(static_cast<char>(value));
          i += 3;
          continue;
        }
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string MountTypeOfDevice(const std::string& mountInfoPath, std::uint64_t device) {
  std::ifstream in(mountInfoPath);
  std::string line;
  while (std::getline(in, line)) {
    const std::optional<MountInfoEntry> entry = ParseMountInfoLine(line);
    if (entry && makedev(entry->major, entry->minor) == device) return entry->type;
  }
  return {};
}

// Whether the item answers the NTFS creation-time attribute: nullopt when the question got no
// answer that holds for the whole mount (the item is gone, or may not be looked at).
std::optional<bool> AnswersNtfsAttribute(const std::string& path) {
  unsigned char value[8];
  if (lgetxattr(path.c_str(), kNtfsCreationAttribute, value, sizeof value) ==
      static_cast<ssize_t>(sizeof value))
    return true;
  switch (errno) {
    case ENODATA:
    case ENOTSUP:
    case ERANGE:
    case EPERM:  // a FUSE file system without extended attributes may refuse them so
      return false;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<MountInfoEntry> ParseMountInfoLine(std::string_view line) {
  // id parent major:minor root mount-point options [optional fields...] - type source options
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t blank = line.find(' ', start);
    const std::size_t end = blank == std::string_view::npos ? line.size() : blank;
    fields.push_back(line.substr(start, end - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  if (fields.size() < 10) return std::nullopt;
  std::size_t separator = 6;
  while (separator < fields.size() && fields[separator] != "-") ++separator;
  if (separator + 2 >= fields.size()) return std::nullopt;

  MountInfoEntry entry;
  const std::string_view device = fields[2];
  const std::size_t colon = device.find(':');
  if (colon == std::string_view::npos || !ParseNumber(device.substr(0, colon), entry.major) ||
      !ParseNumber(device.substr(colon + 1), entry.minor))
    return std::nullopt;
  if (fields[separator + 1].empty()) return std::nullopt;
  entry.type = DecodeMountText(fields[separator + 1]);
  entry.source = DecodeMountText(fields[separator + 2]);
  entry.mountPoint = DecodeMountText(fields[4]);
  return entry;
}

std::string_view FileSystemNameOfMagic(std::uint64_t magic) {
  for (const MagicName& m : kMagicNames)
    if (m.magic == magic) return m.name;
  return {};
}

FileSystemKind DecideFileSystemKind(std::uint64_t magic, std::string_view mountType,
                                    bool answersNtfsAttribute) {
  FileSystemKind kind;
  if (magic == kFuseMagic) {
    if (answersNtfsAttribute) {
      // ntfs-3g keeps the creation time in the NTFS record of every item, links included.
      kind.name = "ntfs";
      kind.attribute = CreationAttribute::Ntfs;
      kind.settableOnLinks = true;
      SetTimeKeeping(kind);
      return kind;
    }
    // "fuse.sshfs" and "fuseblk.x" name the program behind the mount; plain "fuseblk" does not.
    const std::size_t dot = mountType.find('.');
    if (dot != std::string_view::npos && dot + 1 < mountType.size())
      kind.name = std::string(mountType.substr(dot + 1));
    else
      kind.name = mountType.empty() ? std::string("fuse") : std::string(mountType);
    // A FUSE driver may answer from its memory what it later writes clamped (exfat-fuse keeps
    // 1850 until the next mount, then 1980), so a read back tells nothing: only the dates every
    // block file system holds are written.
    KeepAll(kind, Keeping(1, kAnyFrom, kAnyUntil));
    kind.readBackTells = false;
    return kind;
  }
  if (!mountType.empty()) {
    kind.name = std::string(mountType);
  } else if (const std::string_view known = FileSystemNameOfMagic(magic); !known.empty()) {
    kind.name = std::string(known);
  } else {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (std::uint64_t rest = magic; rest != 0 || hex.empty(); rest >>= 4)
      hex.insert(hex.begin(), kHex[rest & 0xF]);
    kind.name = "file system 0x" + hex;
  }
  if (magic == kCifsMagic || magic == kSmb2Magic) {
    // The kernel's SMB client sets it on the server; extended attributes of the user namespace
    // are not allowed on symbolic links.
    kind.attribute = CreationAttribute::Smb;
    kind.settableOnLinks = false;
  }
  SetTimeKeeping(kind);
  return kind;
}

const unsigned kVolumeKeyStatxMask = kStatxMountId | kStatxMountIdUnique;

VolumeKey VolumeKeyOf(const struct statx& st) {
  VolumeKey key;
  key.device = makedev(st.stx_dev_major, st.stx_dev_minor);
  if (st.stx_mask & (kStatxMountId | kStatxMountIdUnique)) key.mount = st.stx_mnt_id;
  return key;
}

FileSystemKinds::FileSystemKinds(std::string mountInfoPath)
    : mountInfoPath_(std::move(mountInfoPath)) {}

std::optional<FileSystemKind> FileSystemKinds::KindOf(const std::string& path,
                                                      std::string& reason) {
  struct statx st;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kVolumeKeyStatxMask,
            &st) != 0) {
    reason = ErrorText(errno);
    return std::nullopt;
  }
  return KindOf(path, VolumeKeyOf(st), reason);
}

std::optional<FileSystemKind> FileSystemKinds::KindOf(const std::string& path, const VolumeKey& key,
                                                      std::string& reason) {
  {
    const std::lock_guard lock(mutex_);
    const auto found = kinds_.find(key);
    if (found != kinds_.end()) return found->second;
  }
  // Decided outside the lock: it may wait on a slow mount. Two threads may decide the same
  // file system at once; they come to the same kind.
  bool lasting = true;
  std::optional<FileSystemKind> kind = Decide(path, key, lasting, reason);
  if (!kind) return std::nullopt;
  if (!lasting) return kind;  // asked again for the next item
  const std::lock_guard lock(mutex_);
  return kinds_.emplace(key, std::move(*kind)).first->second;
}

std::optional<FileSystemKind> FileSystemKinds::Decide(const std::string& path, const VolumeKey& key,
                                                      bool& lasting, std::string& reason) const {
  // O_PATH reaches a symbolic link itself, so its own file system is asked.
  const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    reason = ErrorText(errno);
    return std::nullopt;
  }
  struct statfs sfs;
  const int result = fstatfs(fd, &sfs);
  const int err = errno;
  ::close(fd);
  if (result != 0) {
    reason = ErrorText(err);
    return std::nullopt;
  }
  const auto magic = static_cast<std::uint64_t>(static_cast<std::uint32_t>(sfs.f_type));
  std::optional<bool> ntfs = false;
  if (magic == kFuseMagic) {
    ntfs = AnswersNtfsAttribute(path);
    lasting = ntfs.has_value();
  }
  return DecideFileSystemKind(magic, MountTypeOfDevice(mountInfoPath_, key.device),
                              ntfs.value_or(false));
}

FileSystemKinds& SharedFileSystemKinds() {
  static FileSystemKinds kinds;
  return kinds;
}

void CreationTimeFiller::Fill(std::optional<FileInstant>& birth, const std::string& path,
                              const VolumeKey& key) {
  if (birth) return;
  if (!known_ || !(key == lastKey_)) {
    std::string reason;
    const std::optional<FileSystemKind> kind = kinds_.KindOf(path, key, reason);
    if (!kind) return;
    known_ = true;
    lastKey_ = key;
    lastAttribute_ = kind->attribute;
  }
  if (lastAttribute_ == CreationAttribute::None) return;
  std::string reason;
  birth = ReadCreationAttribute(path, lastAttribute_, reason);
}

}  // namespace stampwright::platform
