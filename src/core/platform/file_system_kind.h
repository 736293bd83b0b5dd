#pragma once

#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/platform/file_instant.h"

struct statx;

namespace stampwright::platform {

// Where a file system keeps the creation time of its items, beside what statx reports.
enum class CreationAttribute {
  None,
  Ntfs,  // ntfs-3g: "system.ntfs_crtime", NT time, 8 bytes least significant first
  Smb,   // SMB/CIFS mounts: "user.cifs.creationtime", NT time, 8 bytes in the machine's order
};

// How finely and over which dates a file system keeps one kind of time (creation, last access or
// last write).
struct TimeKeeping {
  // The step between the instants it keeps, in nanoseconds: 1 keeps every instant; 100 for NT time;
  // 2'000'000'000 for FAT write times; a day for FAT access dates. A time between two steps is kept
  // as a neighbouring step, without an error.
  std::int64_t step = 1;
  // The instants it surely keeps (seconds since 1970, both included): every one on a step is kept
  // exactly, so a write there needs no reading back. Outside, it may keep another date, again
  // without an error. heldFrom > heldUntil: no instant is sure (a file system this program does
  // not know, or one whose steps follow local time, as FAT access dates do).
  std::int64_t heldFrom = 1;
  std::int64_t heldUntil = 0;

  bool SurelyHolds(const FileInstant& t) const {
    return t.seconds >= heldFrom && t.seconds <= heldUntil && OnStep(t);
  }
  bool OnStep(const FileInstant& t) const {
    if (step <= 1) return true;
    if (step < 1'000'000'000) return t.nanoseconds % step == 0;
    const std::int64_t stepSeconds = step / 1'000'000'000;
    return t.nanoseconds == 0 && t.seconds % stepSeconds == 0;
  }
};

// What the file system that holds an item does with creation times.
struct FileSystemKind {
  // The name people know it by, for messages: "ext4", "ntfs", "cifs", "tmpfs", ...
  std::string name;
  // The extended attribute that holds the creation time, read where statx reports no birth
  // time and written to set it. None: the creation time is statx's birth time where the kernel
  // reports one, and cannot be set (Linux has no call that sets a birth time).
  CreationAttribute attribute = CreationAttribute::None;
  // Whether a symbolic link's own creation time can be set too.
  bool settableOnLinks = false;
  // How it keeps each kind of time. Unless the kind is known, no instant is sure and every time
  // written must read back exactly as asked.
  TimeKeeping creation;
  TimeKeeping access;
  TimeKeeping write;
  // Whether a time read right after a write is the one the file system keeps. The kernel's own
  // drivers clamp and round at once; a FUSE driver this program does not know may answer from its
  // memory until the item is written out (exfat-fuse keeps 1850 until the next mount, then 1980).
  // Where it does not, a date outside the sure dates is refused before anything is written.
  bool readBackTells = true;

  bool CreationSettable() const { return attribute != CreationAttribute::None; }
  bool CreationSettableOn(bool isSymlink) const {
    return CreationSettable() && (!isSymlink || settableOnLinks);
  }
};

// One mounted file system as /proc/self/mountinfo lists it.
struct MountInfoEntry {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::string type;        // "ext4", "fuseblk", "fuse.sshfs", ...
  std::string source;      // "/dev/sda1", escapes (\040 for a blank) decoded
  std::string mountPoint;  // "/media/My Disk", escapes decoded
};
// One line of mountinfo; nullopt for a line that does not have its form.
std::optional<MountInfoEntry> ParseMountInfoLine(std::string_view line);

// The name of a file system by its statfs magic number; empty for one not in the table.
std::string_view FileSystemNameOfMagic(std::uint64_t magic);

// The kind decided from what is known of a file system: its statfs magic, the type its mount
// has (empty when not found) and, for FUSE, whether the item answered the NTFS creation-time
// attribute (ntfs-3g lists itself only as "fuseblk" or "fuse").
FileSystemKind DecideFileSystemKind(std::uint64_t magic, std::string_view mountType,
                                    bool answersNtfsAttribute);

// What tells one mounted file system from another: the device of its items and the mount.
// Devices of unmounted file systems are given to new ones, so the device alone is not enough.
struct VolumeKey {
  std::uint64_t device = 0;
  std::uint64_t mount = 0;
  friend bool operator==(const VolumeKey&, const VolumeKey&) = default;
};
// The statx mask that VolumeKeyOf needs (mount id, unique where the kernel has one).
extern const unsigned kVolumeKeyStatxMask;
VolumeKey VolumeKeyOf(const struct statx& st);

// The kinds of the file systems items live on, decided once per mounted file system and kept,
// so that a walk over many items pays one lookup each. Safe to use from several threads.
class FileSystemKinds {
 public:
  // mountInfoPath: where the mount table is read (tests may give another).
  explicit FileSystemKinds(std::string mountInfoPath = "/proc/self/mountinfo");

  // The kind of the file system that holds the item at path (a symbolic link itself, not its
  // target). nullopt and the system's reason when the item cannot be reached.
  std::optional<FileSystemKind> KindOf(const std::string& path, std::string& reason);
  // The same for an item whose key the caller read already (statx with kVolumeKeyStatxMask); the
  // path is looked at only the first time the key is seen.
  std::optional<FileSystemKind> KindOf(const std::string& path, const VolumeKey& key,
                                       std::string& reason);

 private:
  struct KeyHash {
    std::size_t operator()(const VolumeKey& k) const {
      return std::hash<std::uint64_t>()(k.device * 0x9E3779B97F4A7C15ull ^ k.mount);
    }
  };
  // lasting: false when the kind holds for this item only and must not be kept for the mount.
  std::optional<FileSystemKind> Decide(const std::string& path, const VolumeKey& key, bool& lasting,
                                       std::string& reason) const;

  std::string mountInfoPath_;
  std::mutex mutex_;
  std::unordered_map<VolumeKey, FileSystemKind, KeyHash> kinds_;
};

// The kinds the real file system and the folder reader share for the whole run: what the kernel
// says of each mounted file system, learned once. A file system mounted after another was
// unmounted has another key (the mount id; on kernels before 6.8 the id may be given again).
FileSystemKinds& SharedFileSystemKinds();

// Reads the creation time of items whose file system keeps it in an attribute, for a reader that
// goes through many items: the kind of the last file system seen is remembered, so that a folder's
// items cost one lookup each only where statx reported no birth time. One per thread.
class CreationTimeFiller {
 public:
  explicit CreationTimeFiller(FileSystemKinds& kinds = SharedFileSystemKinds()) : kinds_(kinds) {}
  // Where birth is empty and the item's file system keeps the creation time in an attribute,
  // reads it from there (a failed read leaves birth empty).
  void Fill(std::optional<FileInstant>& birth, const std::string& path, const VolumeKey& key);

 private:
  FileSystemKinds& kinds_;
  bool known_ = false;
  VolumeKey lastKey_;
  CreationAttribute lastAttribute_ = CreationAttribute::None;
};

}  // namespace stampwright::platform
