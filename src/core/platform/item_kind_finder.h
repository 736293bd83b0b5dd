#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/platform/file_system.h"
#include "core/platform/file_system_kind.h"

namespace stampwright::platform {

// Finds the kinds of the file systems of many items written one after another, as a run over a
// tree writes them, without a call to the system for each item: an item is on the file system of
// its folder unless it is a mount point itself, which the mount table tells. The folder's kind is
// asked of the file system once; the mount table is read when the finder is made, so a file
// system mounted inside the tree after that is taken for its folder's. Paths that do not name an
// item in a folder (ending in "/", ".", "..") and folders that cannot be resolved are asked of
// the file system item by item. One per thread.
class ItemKindFinder {
 public:
  explicit ItemKindFinder(FileSystem& fs,
                          const std::string& mountInfoPath = "/proc/self/mountinfo");
  ItemKindFinder(const ItemKindFinder&) = delete;
  ItemKindFinder& operator=(const ItemKindFinder&) = delete;

  // The kind of the file system that holds the item at path (a symbolic link's own); nullptr and
  // the reason when it cannot be found. The kind stays valid until the next call.
  const FileSystemKind* KindOf(const std::string& path, std::string& reason);

 private:
  struct Folder {
    std::string resolved;      // without symbolic links, as the mount table names places
    bool holdsMounts = false;  // some item in it is a mount point
    bool known = false;        // the kind below was found
    FileSystemKind kind;
  };
  const Folder& FolderOf(std::string_view folder);
  const FileSystemKind* AskItem(const std::string& path, std::string& reason);

  FileSystem& fs_;
  bool mountsKnown_ = false;
  std::unordered_set<std::string> mountPoints_;
  std::unordered_set<std::string> mountParents_;  // the folders that hold a mount point
  std::unordered_map<std::string, Folder> folders_;
  std::string lastFolder_;
  const Folder* last_ = nullptr;
  std::string scratch_;
  FileSystemKind itemKind_;  // of an item asked on its own
};

}  // namespace stampwright::platform
