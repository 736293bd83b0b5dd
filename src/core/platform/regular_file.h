#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stampwright::platform {

// A regular file opened for reading, never through a symbolic link, and never a FIFO, device or
// socket that could block a reader or have effects of its own. Reading it leaves its access time
// as it was wherever the system allows that (files of this user, or any file for root). Closed
// at the end.
class RegularFile {
 public:
  // The file at path; nullopt and a reason when it cannot be opened or is not a regular file.
  static std::optional<RegularFile> Open(const std::string& path, std::string& reason);

  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  int Descriptor() const { return fd_; }
  std::uint64_t Size() const { return size_; }

 private:
  RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace stampwright::platform
