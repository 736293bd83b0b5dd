#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_system.h"
#include "core/platform/file_system_kind.h"

namespace stampwright::platform {

// One item of a directory listing, read without following a symbolic link: a link is an item of
// its own (isDirectory false, isSymlink true) with its own times.
struct DirectoryItem : ItemInfo {
  std::string_view name;  // valid until the listing moves on
  VolumeKey volume;       // the mounted file system it lives on
};

// An open folder whose items are read one by one in the order the file system lists them,
// "." and ".." left out, dot-files included. Each item's times are read with one statx relative
// to the open folder, so no path is resolved again. The creation time is statx's birth time only;
// where the file system keeps it in an attribute instead, ListFolder and WalkFolderTree read it
// from there (CreationTimeFiller).
class DirectoryStream {
 public:
  enum class Step {
    Item,        // item holds the next item
    Vanished,    // an item was listed but is gone (name in item.name; other fields unset)
    Unreadable,  // an item was listed but its times cannot be read (reason set)
    End,         // no more items
    Failed,      // the listing itself broke off (reason set)
  };

  DirectoryStream() = default;
  ~DirectoryStream();
  DirectoryStream(DirectoryStream&& other) noexcept;
  DirectoryStream& operator=(DirectoryStream&& other) noexcept;
  DirectoryStream(const DirectoryStream&) = delete;
  DirectoryStream& operator=(const DirectoryStream&) = delete;

  // Opens the folder at path. A symbolic link as the last part of the path is not followed.
  // Returns false with the system's reason when the folder cannot be listed.
  bool Open(const std::string& path, std::string& reason);
  // Opens the subfolder named name (one item of this folder's listing) relative to this folder.
  bool OpenChildOf(const DirectoryStream& parent, std::string_view name, std::string& reason);

  bool IsOpen() const { return dir_ != nullptr; }
  void Close();

  // Reads the next item. reason is set for Unreadable and Failed.
  Step Next(DirectoryItem& item, std::string& reason);

 private:
  bool Adopt(int fd, std::string& reason);
  void* dir_ = nullptr;  // DIR*
  int fd_ = -1;
};

// The item at a path, its own times (a symbolic link is not followed), the creation time from
// statx or the file system's attribute; nullopt and the system's reason when it cannot be read.
std::optional<ItemInfo> ReadPathItem(const std::string& path, std::string& reason);
// The same for the item named name in the folder open as the descriptor folder; path is its
// whole path.
std::optional<ItemInfo> ReadItemIn(int folder, const char* name, const std::string& path,
                                   std::string& reason);

// One folder's listing as values, for callers that want the items at once.
struct ListedItem : ItemInfo {
  std::string name;
};
struct FolderListing {
  bool readable = false;  // false: the folder could not be listed (reason says why)
  std::string reason;
  std::vector<ListedItem> items;  // in listing order
  std::size_t vanished = 0;       // items listed but gone before their times were read
  std::size_t unreadable = 0;     // items listed whose times could not be read
};
FolderListing ListFolder(const std::string& path);

// Receives a walk over a folder tree (WalkFolderTree).
class TreeVisitor {
 public:
  enum class Action { Continue, Descend, Stop };
  virtual ~TreeVisitor() = default;

  // An item, in listing order; path is the item's full path (folder + "/" + name), valid during
  // the call. Return Descend on a directory to read its items next (before the next item of this
  // folder); Descend on anything else counts as Continue. Stop ends the walk.
  virtual Action OnItem(const DirectoryItem& item, std::string_view path) = 0;
  // The items of a folder that OnItem asked to descend into are done (also when it could not be
  // listed). Pairs with each Descend.
  virtual void OnFolderDone() {}
  // A folder that could not be listed: the one the walk starts at, or one asked to descend into.
  virtual void OnFolderUnreadable(std::string_view /*path*/, const std::string& /*reason*/) {}
  // An item listed but gone, or whose times cannot be read; it is not given to OnItem.
  virtual void OnItemSkipped(std::string_view /*path*/, bool /*vanished*/,
                             const std::string& /*reason*/) {}
};

struct WalkSummary {
  std::size_t items = 0;              // items given to OnItem
  std::size_t foldersUnreadable = 0;  // folders that could not be listed (or broke off)
  std::size_t itemsVanished = 0;
  std::size_t itemsUnreadable = 0;
  bool stopped = false;  // OnItem returned Stop
};

// Walks the tree below folder depth first in listing order: each item is given to the visitor
// before the items of the subfolder it names, with its creation time where its file system keeps
// one (statx, or the attribute of NTFS and SMB). Symbolic links are never followed. The item paths
// are folder with one "/" added unless it already ends in one, then the names, so the root folder
// "/" gives "/etc", "/etc/hosts" and so on. Needs one open descriptor per level of depth.
WalkSummary WalkFolderTree(const std::string& folder, TreeVisitor& visitor);

}  // namespace stampwright::platform
