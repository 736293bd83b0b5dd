#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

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

class LinuxFileSystem final : public FileSystem {
 public:
  std::optional<ItemInfo> ReadItem(const std::string& path, std::string& reason) override {
    return ReadPathItem(path, reason);
  }

  bool SetTimes(const std::string& path, const std::optional<FileInstant>& access,
                const std::optional<FileInstant>& write, std::string& reason) override {
    if (!access && !write) {
      // utimensat with nothing to set may succeed without looking at the path at all; the item
      // must still be there.
      struct statx st;
      if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, 0, &st) != 0) {
        reason = ErrorText(errno);
        return false;
      }
      return true;
    }
    const timespec times[2] = {TimespecOf(access), TimespecOf(write)};
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
      reason = ErrorText(errno);
      return false;
    }
    return true;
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
