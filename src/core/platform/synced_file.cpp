#include "core/platform/synced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace stampwright::platform {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(error));
}

// Writes every byte, going on after a short write or an interrupt; returns errno, or 0.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// The same at an offset, leaving the descriptor's position alone.
int WriteAllAt(int fd, std::string_view bytes, std::uint64_t offset) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                               static_cast<off_t>(offset + written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

// errno of a descriptor that does not name a regular file, or 0.
int NotRegular(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  return S_ISREG(st.st_mode) ? 0 : EINVAL;
}

std::string FolderPart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

SyncedAppender::SyncedAppender(const std::string& path) : path_(path) {
  // Not O_APPEND: Linux would put an Overwrite's bytes at the end too. This is the only writer.
  fd_ = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) Fail("open", path_, errno);
  int error = NotRegular(fd_);
  const off_t end = error == 0 ? ::lseek(fd_, 0, SEEK_END) : 0;
  if (error == 0 && end < 0) error = errno;
  if (error != 0) {
    ::close(fd_);
    fd_ = -1;
    Fail("open", path_, error);
  }
  end_ = static_cast<std::uint64_t>(end);
}

SyncedAppender::~SyncedAppender() {
  if (fd_ >= 0) ::close(fd_);
}

void SyncedAppender::Append(std::string_view bytes) {
  Append(std::vector<std::string_view>{bytes});
}

void SyncedAppender::Append(const std::vector<std::string_view>& pieces) {
  for (const std::string_view bytes : pieces) {
    if (const int error = WriteAllAt(fd_, bytes, end_); error != 0) Fail("write", path_, error);
    end_ += bytes.size();
  }
  // The data and the new size: all that a reader after a crash needs to find the lines.
  if (::fdatasync(fd_) != 0) Fail("write", path_, errno);
}

void SyncedAppender::Overwrite(std::uint64_t offset, std::string_view bytes) {
  if (offset > end_ || bytes.size() > end_ - offset)
    throw std::invalid_argument("cannot write " + path_ + ": a rewrite past its end");
  if (const int error = WriteAllAt(fd_, bytes, offset); error != 0) Fail("write", path_, error);
  if (::fdatasync(fd_) != 0) Fail("write", path_, errno);
}

AtomicFileWriter::AtomicFileWriter(const std::string& path) : path_(path), temp_(path + ".XXXXXX") {
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) Fail("write", path_, errno);
  // An existing file keeps its permission bits; a new one gets the usual ones.
  mode_t mode = 0;
  struct stat old {};
  if (::stat(path_.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    Fail("write", path_, error);
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) throw std::logic_error("AtomicFileWriter: written after Commit");
  if (const int error = WriteAll(fd_, bytes); error != 0) Fail("write", path_, error);
}

void AtomicFileWriter::Commit() {
  if (fd_ < 0) throw std::logic_error("AtomicFileWriter: committed twice");
  int error = 0;
  if (::fsync(fd_) != 0) error = errno;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && ::rename(temp_.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp_.c_str());
    Fail("write", path_, error);
  }
  // Make the rename itself durable; a failure here no longer endangers the content.
  const int folder = ::open(FolderPart(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void ReadFileInPieces(const std::string& path,
                      const std::function<void(std::string_view piece)>& piece) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail("read", path, errno);
  if (const int error = NotRegular(fd); error != 0) {
    ::close(fd);
    Fail("read", path, error);
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      Fail("read", path, error);
    }
    if (n == 0) break;
    try {
      piece(std::string_view(buffer, static_cast<std::size_t>(n)));
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  ::close(fd);
}

void RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) Fail("remove", path, errno);
}

}  // namespace stampwright::platform
