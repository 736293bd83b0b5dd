#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/platform/creation_time.h"
#include "core/platform/directory_reader.h"
#include "core/platform/file_system.h"

namespace stampwright::platform {
namespace {

std::string ErrorText(int err) {
  char buffer[256];
  // GNU strerror_r: returns the text, which may or may not be in buffer.
  return strerror_r(err, buffer, sizeof buffer);
}

timespec TimespecOf(const std::optional<FileInstant>& t) {
  timespec ts{};
  if (t) {
    ts.tv_sec = static_cast<time_t>(t->seconds);
    ts.tv_nsec = static_cast<long>(t->nanoseconds);
  } else {
    ts.tv_nsec = UTIME_OMIT;
  }
  return ts;
}

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// The folder that holds the last part of a path, and that part: "." for "/" itself or a folder
// named with a trailing "/".
void SplitParent(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
  } else {
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    name = path.substr(slash + 1);
    if (name.empty()) name = ".";
  }
}

std::string ParentFailure(int err) {
  if (err == ELOOP || err == ENOTDIR)
    return "changed during the run: a folder on its path is a folder no more (a symbolic "
           "link, which is not followed, or a file)";
  return ErrorText(err);
}

// Where openat2 is not there: one folder at a time, none of them a link.
int OpenStepByStep(const std::string& folder) {
  int fd = ::open(folder.starts_with('/') ? "/" : ".", kFolderFlags);
  for (std::size_t from = 0; fd >= 0 && from < folder.size();) {
    std::size_t to = folder.find('/', from);
    if (to == std::string::npos) to = folder.size();
    const std::string part = folder.substr(from, to - from);
    from = to + 1;
    if (part.empty() || part == ".") continue;
    const int next = ::openat(fd, part.c_str(), kFolderFlags | O_NOFOLLOW);
    const int err = errno;
    ::close(fd);
    fd = next;
    errno = err;
  }
  return fd;
}

// A folder opened from the top down without following a symbolic link anywhere on the way: the
// paths of the catalogue name real folders above every item, so a link there is a folder swapped
// for one since, and a write through it could land outside the tree. The item itself is then
// reached relative to the open folder. O_PATH: search permission is all it needs. Returns the
// descriptor, or -1 with reason set.
int OpenFolderWithoutLinks(const std::string& folder, std::string& reason) {
  open_how how{};
  how.flags = kFolderFlags;
  how.resolve = RESOLVE_NO_SYMLINKS;
  int fd = static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how));
  if (fd < 0 && (errno == ENOSYS || errno == EPERM)) fd = OpenStepByStep(folder);
  if (fd < 0) reason = ParentFailure(errno);
  return fd;
}

// The folder that holds the last part of a path, open for one call (OpenFolderWithoutLinks).
class ParentFolder {
 public:
  explicit ParentFolder(const std::string& path) {
    std::string folder;
    SplitParent(path, folder, name_);
    fd_ = OpenFolderWithoutLinks(folder, reason_);
  }
  ~ParentFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  ParentFolder(const ParentFolder&) = delete;
  ParentFolder& operator=(const ParentFolder&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const char* Name() const { return name_.c_str(); }
  const std::string& Reason() const { return reason_; }

 private:
  int fd_ = -1;
  std::string name_;
  std::string reason_;
};

// Sets the times of the item named name in the open folder folderFd.
bool SetTimesAt(int folderFd, const char* name, const std::optional<FileInstant>& access,
                const std::optional<FileInstant>& write, std::string& reason) {
  if (!access && !write) {
    // utimensat with nothing to set may succeed without looking at the path at all; the item
    // must still be there.
    struct statx st;
    if (statx(folderFd, name, AT_SYMLINK_NOFOLLOW, 0, &st) != 0) {
      reason = ErrorText(errno);
      return false;
    }
    return true;
  }
  const timespec times[2] = {TimespecOf(access), TimespecOf(write)};
  if (utimensat(folderFd, name, times, AT_SYMLINK_NOFOLLOW) != 0) {
    reason = ErrorText(errno);
    return false;
  }
  return true;
}

// The real file system for one thread: it keeps the folder of the last item open, opened as
// ParentFolder opens it, so that the next item of that folder is reached by its name alone
// without walking the path again. Every result and reason is the one the shared real file
// system gives.
class NearFolderFileSystem final : public FileSystem {
 public:
  ~NearFolderFileSystem() override { Close(); }

  std::optional<ItemInfo> ReadItem(const std::string& path, std::string& reason) override {
    const int folder = FolderOf(path, reason);
    if (folder < 0) return std::nullopt;
    return ReadItemAt(folder, name_.c_str(), reason);
  }

  bool SetTimes(const std::string& path, const std::optional<FileInstant>& access,
                const std::optional<FileInstant>& write, std::string& reason) override {
    const int folder = FolderOf(path, reason);
    if (folder < 0) return false;
    return SetTimesAt(folder, name_.c_str(), access, write, reason);
  }

  // Creation times go as the shared real file system writes them.
  std::optional<FileSystemKind> KindOf(const std::string& path, std::string& reason) override {
    return RealFileSystem().KindOf(path, reason);
  }
  bool SetCreationTime(const std::string& path, const FileInstant& creation,
                       std::string& reason) override {
    return RealFileSystem().SetCreationTime(path, creation, reason);
  }

 private:
  // The open folder of path's item, its name in name_; -1 and reason when it cannot be opened.
  int FolderOf(const std::string& path, std::string& reason) {
    std::string folder;
    SplitParent(path, folder, name_);
    if (fd_ >= 0 && folder == folder_) return fd_;
    Close();
    fd_ = OpenFolderWithoutLinks(folder, reason);
    if (fd_ >= 0) folder_ = std::move(folder);
    return fd_;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    folder_.clear();
  }

  int fd_ = -1;
  std::string folder_;
  std::string name_;
};

class LinuxFileSystem final : public FileSystem {
 public:
  std::optional<ItemInfo> ReadItem(const std::string& path, std::string& reason) override {
    const ParentFolder parent(path);
    if (!parent.IsOpen()) {
      reason = parent.Reason();
      return std::nullopt;
    }
    return ReadItemAt(parent.Fd(), parent.Name(), reason);
  }

  bool SetTimes(const std::string& path, const std::optional<FileInstant>& access,
                const std::optional<FileInstant>& write, std::string& reason) override {
    const ParentFolder parent(path);
    if (!parent.IsOpen()) {
      reason = parent.Reason();
      return false;
    }
    return SetTimesAt(parent.Fd(), parent.Name(), access, write, reason);
  }

  std::unique_ptr<FileSystem> ForOneThread() override {
    return std::make_unique<NearFolderFileSystem>();
  }

  std::optional<FileSystemKind> KindOf(const std::string& path, std::string& reason) override {
    return SharedFileSystemKinds().KindOf(path, reason);
  }

  bool SetCreationTime(const std::string& path, const FileInstant& creation,
                       std::string& reason) override {
    const ParentFolder parent(path);
    if (!parent.IsOpen()) {
      reason = parent.Reason();
      return false;
    }
    const std::string item = PathAt(parent.Fd(), parent.Name());
    const std::optional<FileSystemKind> kind = KindOf(item, reason);
    if (!kind) return false;
    if (!kind->CreationSettable()) {
      reason = "creation time cannot be set on " + kind->name;
      return false;
    }
    reason = WriteCreationAttribute(item, kind->attribute, creation);
    return reason.empty();
  }
};

}  // namespace

std::optional<FileSystemKind> FileSystem::KindOf(const std::string& /*path*/,
                                                 std::string& /*reason*/) {
  // Not known: no date is sure, every write is read back.
  FileSystemKind kind;
  kind.name = "this file system";
  return kind;
}

bool FileSystem::SetCreationTime(const std::string& /*path*/, const FileInstant& /*creation*/,
                                 std::string& reason) {
  reason = "creation time cannot be set on this file system";
  return false;
}

FileSystem& RealFileSystem() {
  // Holds nothing but the shared cache of file system kinds: one object serves every caller and
  // thread.
  static LinuxFileSystem fileSystem;
  return fileSystem;
}

}  // namespace stampwright::platform
