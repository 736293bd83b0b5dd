#include <fcntl.h>
#include <sys/stat.h>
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

// Sets the times of the item named name in the folder open as folder (AT_FDCWD: name is a path).
bool SetTimesIn(int folder, const char* name, const std::optional<FileInstant>& access,
                const std::optional<FileInstant>& write, std::string& reason) {
  if (!access && !write) {
    // utimensat with nothing to set may succeed without looking at the path at all; the item
    // must still be there.
    struct statx st;
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW, 0, &st) != 0) {
      reason = ErrorText(errno);
      return false;
    }
    return true;
  }
  const timespec times[2] = {TimespecOf(access), TimespecOf(write)};
  if (utimensat(folder, name, times, AT_SYMLINK_NOFOLLOW) != 0) {
    reason = ErrorText(errno);
    return false;
  }
  return true;
}

// The real file system for one thread: it keeps the folder of the last item open (as a path
// descriptor, which needs no right to read the folder), so that the next item of that folder is
// reached by its name alone. The folder is opened as the system would walk the path; where it
// cannot be, the path is used as it is, so that every failure reads as it would otherwise.
class NearFolderFileSystem final : public FileSystem {
 public:
  ~NearFolderFileSystem() override { Close(); }

  std::optional<ItemInfo> ReadItem(const std::string& path, std::string& reason) override {
    const char* name = nullptr;
    const int folder = FolderOf(path, name);
    return ReadItemIn(folder, name, path, reason);
  }

  bool SetTimes(const std::string& path, const std::optional<FileInstant>& access,
                const std::optional<FileInstant>& write, std::string& reason) override {
    const char* name = nullptr;
    const int folder = FolderOf(path, name);
    return SetTimesIn(folder, name, access, write, reason);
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
  // The descriptor to reach path's item through, and its name there; AT_FDCWD and the path
  // itself when the folder cannot be opened (or path names none).
  int FolderOf(const std::string& path, const char*& name) {
    name = path.c_str();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return AT_FDCWD;
    const std::string_view folder(path.data(), slash == 0 ? 1 : slash);
    if (fd_ < 0 || folder != folder_) {
      Close();
      folder_.assign(folder);
      fd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (fd_ < 0) return AT_FDCWD;
    }
    name = path.c_str() + slash + 1;
    return fd_;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
  std::string folder_;
};

class LinuxFileSystem final : public FileSystem {
 public:
  std::optional<ItemInfo> ReadItem(const std::string& path, std::string& reason) override {
    return ReadPathItem(path, reason);
  }

  bool SetTimes(const std::string& path, const std::optional<FileInstant>& access,
                const std::optional<FileInstant>& write, std::string& reason) override {
    return SetTimesIn(AT_FDCWD, path.c_str(), access, write, reason);
  }

  std::unique_ptr<FileSystem> ForOneThread() override {
    return std::make_unique<NearFolderFileSystem>();
  }

  std::optional<FileSystemKind> KindOf(const std::string& path, std::string& reason) override {
    return SharedFileSystemKinds().KindOf(path, reason);
  }

  bool SetCreationTime(const std::string& path, const FileInstant& creation,
                       std::string& reason) override {
    const std::optional<FileSystemKind> kind = KindOf(path, reason);
    if (!kind) return false;
    if (!kind->CreationSettable()) {
      reason = "creation time cannot be set on " + kind->name;
      return false;
    }
    reason = WriteCreationAttribute(path, kind->attribute, creation);
    return reason.empty();
  }
};

}  // namespace

std::optional<FileSystemKind> FileSystem::KindOf(const std::string& /*path*/,
                                                 std::string& /*reason*/) {
  return FileSystemKind{"this file system", CreationAttribute::None, false};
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
