#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/platform/file_instant.h"
#include "core/platform/file_system_kind.h"

namespace stampwright::platform {

// The three times of an item. The creation (birth) time is there only where the file system keeps
// one: statx's birth time, or the attribute NTFS (ntfs-3g) and SMB mounts keep it in.
struct ItemTimes {
  std::optional<FileInstant> birth;
  FileInstant access;
  FileInstant write;
};

// What one item of the file system is, read without following a symbolic link.
struct ItemInfo {
  bool isDirectory = false;
  bool isSymlink = false;
  std::uint64_t size = 0;
  ItemTimes times;
  // Which item of which file system it is, and how many names it has (hard links): a tree read
  // meets an item with several names once per name.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t links = 1;
};

// The calls on single paths that the catalogue makes. An interface, so that tests can make a
// call fail on purpose.
//
// The folders above the item are taken as real folders (the catalogue holds such paths, see
// WithRealFolders in file_places.h): the real file system goes down them from the top without
// following a symbolic link, so that a folder swapped for a link while a run goes on fails the
// item ("changed during the run") instead of leading the call outside the tree.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The item at path, its own times (a symbolic link is not followed); nullopt and a reason
  // (strerror text) when it cannot be read.
  virtual std::optional<ItemInfo> ReadItem(const std::string& path, std::string& reason) = 0;

  // Sets the access and write times of the item at path (not following a symbolic link); a time
  // given as nullopt is left exactly as the file has it. Returns whether it worked; when not,
  // reason holds the system's reason (strerror text).
  virtual bool SetTimes(const std::string& path, const std::optional<FileInstant>& access,
                        const std::optional<FileInstant>& write, std::string& reason) = 0;

  // The file system that holds the item at path (a symbolic link's own): its name and what it
  // does with creation times. nullopt and the reason when the item cannot be reached. Unless a
  // file system says otherwise, it is one that sets no creation times ("this file system").
  virtual std::optional<FileSystemKind> KindOf(const std::string& path, std::string& reason);

  // Sets the creation time of the item at path (a symbolic link's own, never its target's), to
  // the file system's precision. Returns whether it worked; when not, reason says why. Unless a
  // file system says otherwise, it fails.
  virtual bool SetCreationTime(const std::string& path, const FileInstant& creation,
                               std::string& reason);

  // A file system for the calling thread alone that does what this one does, faster for items
  // that follow one another in one folder; nullptr when this one serves every thread as it is.
  virtual std::unique_ptr<FileSystem> ForOneThread() { return nullptr; }
};

// The real file system of this machine.
FileSystem& RealFileSystem();

}  // namespace stampwright::platform
