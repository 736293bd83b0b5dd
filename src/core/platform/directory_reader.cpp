/*
 * Lists folders through DirectoryStream, which owns an open folder descriptor and the DIR handle
 * made from it, and reads each entry's type, size, identity, link count and times with one statx
 * relative to that descriptor. ListFolder drains one stream into values. WalkFolderTree keeps a
 * stack of streams, one per level of depth, and a single path buffer. Each level cuts that buffer
 * back to its own length before it appends the next name. Both fill a creation time that statx did
 * not give through a CreationTimeFiller, and ReadItemAt and ReadPathItem read one item the same
 * way.
 */
#include "core/platform/directory_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace stampwright::platform {
namespace {

// The mount id (for the file system's kind) comes at no cost with the rest, and so do the
// identity and the number of names that a tree read needs for hard links.
const unsigned kStatxMask = STATX_TYPE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME |
                            STATX_INO | STATX_NLINK | kVolumeKeyStatxMask;
// No symbolic link is followed, an automount point is reported as it stands instead of being
// mounted, and a network file system syncs only as much as stat would.
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT;
// O_NOFOLLOW makes the open fail when the last part is a symbolic link, so a link to a folder is
// never listed as that folder.
constexpr int kOpenFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string ErrorText(int err) {
  char buffer[256];
  // GNU strerror_r: returns the text, which may or may not be in buffer.
  return strerror_r(err, buffer, sizeof buffer);
}

FileInstant InstantOf(const struct statx_timestamp& t) { return FileInstant{t.tv_sec, t.tv_nsec}; }

void FillFromStatx(const struct statx& st, ItemInfo& info) {
  info.isDirectory = S_ISDIR(st.stx_mode);
  info.isSymlink = S_ISLNK(st.stx_mode);
  info.size = st.stx_size;
  // Major in the high 32 bits and minor in the low 32: major 8 and minor 1 give
  // 0x0000000800000001.
  info.device = (static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor;
  info.inode = st.stx_ino;
  info.links = st.stx_nlink;
  ItemTimes& times = info.times;
  times.access = InstantOf(st.stx_atime);
  times.write = InstantOf(st.stx_mtime);
  // The birth is reset when statx gives none, because Next reuses one DirectoryItem and would
  // otherwise keep the previous item's birth.
  if (st.stx_mask & STATX_BTIME)
    times.birth = InstantOf(st.stx_btime);
  else
    times.birth.reset();
}

// name[1] is read only after name[0] is '.', and name[2] only after name[1] is '.', so the check
// never reads past the terminator.
bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

DirectoryStream::~DirectoryStream() { Close(); }

DirectoryStream::DirectoryStream(DirectoryStream&& other) noexcept
    : dir_(std::exchange(other.dir_, nullptr)), fd_(std::exchange(other.fd_, -1)) {}

// The self-move check matters: Close would otherwise close the handle that is about to be taken.
DirectoryStream& DirectoryStream::operator=(DirectoryStream&& other) noexcept {
  if (this != &other) {
    Close();
    dir_ = std::exchange(other.dir_, nullptr);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void DirectoryStream::Close() {
  // fdopendir hands the descriptor to the DIR, so closedir releases both and fd_ must not be
  // closed on its own.
  if (dir_) closedir(static_cast<DIR*>(dir_));  // closes fd_ as well
  dir_ = nullptr;
  fd_ = -1;
}

// Takes ownership of fd. A negative fd means the open failed, and errno must still hold that
// open's error; on fdopendir failure the descriptor is closed here so that it does not leak.
bool DirectoryStream::Adopt(int fd, std::string& reason) {
  if (fd < 0) {
    reason = ErrorText(errno);
    return false;
  }
  DIR* dir = fdopendir(fd);
  if (!dir) {
    reason = ErrorText(errno);
    ::close(fd);
    return false;
  }
  dir_ = dir;
  fd_ = fd;
  return true;
}

bool DirectoryStream::Open(const std::string& path, std::string& reason) {
  Close();
  // Close runs before the open, so the errno that Adopt reads is the open's own.
  return Adopt(::open(path.c_str(), kOpenFolderFlags), reason);
}

bool DirectoryStream::OpenChildOf(const DirectoryStream& parent, std::string_view name,
                                  std::string& reason) {
  // name views the parent's dirent and has no terminator. When parent is this stream, Close would
  // free that dirent, so the copy and openat both come first.
  const std::string terminated(name);  // once per folder, not per item
  // Opened before this stream closes, so that a stream may open a child of its own folder.
  const int fd = ::openat(parent.fd_, terminated.c_str(), kOpenFolderFlags);
  // Saved because Close could change errno before the failure is reported.
  const int err = errno;
  Close();
  if (fd < 0) {
    reason = ErrorText(err);
    return false;
  }
  return Adopt(fd, reason);
}

DirectoryStream::Step DirectoryStream::Next(DirectoryItem& item, std::string& reason) {
  if (!dir_) return Step::End;
  for (;;) {
    // readdir returns null both at the end and on an error; only a cleared errno tells the two
    // apart.
    errno = 0;
    const dirent* d = readdir(static_cast<DIR*>(dir_));
    if (!d) {
      if (errno != 0) {
        reason = ErrorText(errno);
        return Step::Failed;
      }
      return Step::End;
    }
    if (IsDotOrDotDot(d->d_name)) continue;
    // Points into the DIR's buffer and stays valid until the next readdir or Close.
    item.name = d->d_name;
    struct statx st;
    // ENOENT means the entry was removed between listing and statx. For Vanished, only name is
    // fresh and the other fields keep the last item's values.
    if (statx(fd_, d->d_name, kStatxFlags, kStatxMask, &st) != 0) {
      const int err = errno;
      if (err == ENOENT) return Step::Vanished;
      reason = ErrorText(err);
      return Step::Unreadable;
    }
    FillFromStatx(st, item);
    item.volume = VolumeKeyOf(st);
    return Step::Item;
  }
}

std::optional<ItemInfo> ReadPathItem(const std::string& path, std::string& reason) {
  // With AT_FDCWD, a relative path is taken from the current folder.
  return ReadItemAt(AT_FDCWD, path.c_str(), reason);
}

std::optional<ItemInfo> ReadItemAt(int folderFd, const char* name, std::string& reason) {
  struct statx st;
  if (statx(folderFd, name, kStatxFlags, kStatxMask, &st) != 0) {
    reason = ErrorText(errno);
    return std::nullopt;
  }
  ItemInfo info;
  FillFromStatx(st, info);
  // The filler is made fresh for each call, so nothing is cached between calls. It returns at once
  // when statx already gave a birth time.
  CreationTimeFiller().Fill(info.times.birth, PathAt(folderFd, name), VolumeKeyOf(st));
  return info;
}

std::string PathAt(int folderFd, const char* name) {
  if (folderFd == AT_FDCWD) return name;
  // The path runs through the open descriptor: descriptor 7 and name "a.jpg" give
  // "/proc/self/fd/7/a.jpg".
  return "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
}

FolderListing ListFolder(const std::string& path) {
  FolderListing listing;
  DirectoryStream stream;
  // On failure, readable stays false and reason holds the open's error.
  if (!stream.Open(path, listing.reason)) return listing;
  listing.readable = true;
  DirectoryItem item;
  std::string reason;
  CreationTimeFiller creation;
  std::string itemPath = path;
  // "/photos" becomes "/photos/" (folderLength 8), and each item is cut back to that before its
  // name is appended, giving "/photos/x".
  if (itemPath.empty() || itemPath.back() != '/') itemPath.push_back('/');
  const std::size_t folderLength = itemPath.size();
  for (;;) {
    switch (stream.Next(item, reason)) {
      case DirectoryStream::Step::Item:
        if (!item.times.birth) {
          itemPath.resize(folderLength);
          itemPath.append(item.name);
          creation.Fill(item.times.birth, itemPath, item.volume);
        }
        // The name is copied because item.name dies at the next Next.
        listing.items.push_back(ListedItem{item, std::string(item.name)});
        continue;
      case DirectoryStream::Step::Vanished:
        ++listing.vanished;
        continue;
      case DirectoryStream::Step::Unreadable:
        ++listing.unreadable;
        continue;
      case DirectoryStream::Step::Failed:
        // Items read before the break stay in the listing.
        listing.readable = false;
        listing.reason = reason;
        return listing;
      case DirectoryStream::Step::End:
        return listing;
    }
  }
}

namespace {

// The path of a folder whose items are being read, from the path buffer that holds it with its
// trailing "/": the root keeps its "/".
std::string_view FolderPathOf(const std::string& path, std::size_t lengthWithSlash) {
  // "/" (length 1) stays "/", and "/a/" (length 3) gives "/a".
  if (lengthWithSlash <= 1) return std::string_view(path).substr(0, lengthWithSlash);
  return std::string_view(path).substr(0, lengthWithSlash - 1);
}

}  // namespace

WalkSummary WalkFolderTree(const std::string& folder, TreeVisitor& visitor) {
  WalkSummary summary;
  struct Level {
    DirectoryStream stream;
    std::size_t pathLength;  // of the folder's path with its trailing "/"
  };
  std::vector<Level> levels;
  std::string reason;

  Level top;
  // The start folder was never asked for with Descend, so there is no OnFolderDone for it.
  if (!top.stream.Open(folder, reason)) {
    ++summary.foldersUnreadable;
    visitor.OnFolderUnreadable(folder, reason);
    return summary;
  }
  std::string path = folder;
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.reserve(path.size() + 256);
  top.pathLength = path.size();
  levels.push_back(std::move(top));

  DirectoryItem item;
  CreationTimeFiller creation;
  while (!levels.empty()) {
    const std::size_t depth = levels.size() - 1;
    // Drops the name appended in the previous round, and the deeper names after a level is popped.
    path.resize(levels[depth].pathLength);
    const DirectoryStream::Step step = levels[depth].stream.Next(item, reason);
    switch (step) {
      case DirectoryStream::Step::Failed:
        ++summary.foldersUnreadable;
        visitor.OnFolderUnreadable(FolderPathOf(path, levels[depth].pathLength), reason);
        [[fallthrough]];
      case DirectoryStream::Step::End:
        levels.pop_back();
        // Only the top level was not opened by Descend; after popping it the stack is empty, so no
        // OnFolderDone is sent for it.
        if (!levels.empty()) visitor.OnFolderDone();
        continue;
      case DirectoryStream::Step::Vanished:
      case DirectoryStream::Step::Unreadable: {
        const bool vanished = step == DirectoryStream::Step::Vanished;
        ++(vanished ? summary.itemsVanished : summary.itemsUnreadable);
        path.append(item.name);
        // Next sets no reason for Vanished, and the text left from an earlier step must not be
        // passed on.
        if (vanished) reason.clear();
        visitor.OnItemSkipped(path, vanished, reason);
        continue;
      }
      case DirectoryStream::Step::Item:
        break;
    }

    path.append(item.name);
    ++summary.items;
    creation.Fill(item.times.birth, path, item.volume);
    const TreeVisitor::Action action = visitor.OnItem(item, path);
    if (action == TreeVisitor::Action::Stop) {
      summary.stopped = true;
      // The levels still on the stack close when the vector is destroyed, with no OnFolderDone for
      // them.
      break;
    }
    // A symbolic link has isDirectory false, so Descend on it is treated as Continue.
    if (action != TreeVisitor::Action::Descend || !item.isDirectory) continue;

    Level child;
    // Opened through the parent's descriptor while item.name is still valid, because the parent
    // has not moved on. A folder swapped for a link fails here through O_NOFOLLOW.
    if (!child.stream.OpenChildOf(levels[depth].stream, item.name, reason)) {
      ++summary.foldersUnreadable;
      visitor.OnFolderUnreadable(path, reason);
      // Still sent so that every Descend gets its OnFolderDone.
      visitor.OnFolderDone();
      continue;
    }
    path.push_back('/');
    child.pathLength = path.size();
    levels.push_back(std::move(child));
  }
  return summary;
}

}  // namespace stampwright::platform
