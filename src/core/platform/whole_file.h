#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stampwright::platform {

// How a reader treats a symbolic link at the path itself.
enum class LinkRule { Follow, Refuse };

// A regular file open for reading. It is opened without blocking, so that a FIFO or a device at
// the path never holds the caller up, and anything but a regular file is refused ("not a regular
// file"); with LinkRule::Refuse a symbolic link is refused too. Throws std::runtime_error with
// the reason (the system's text).
class RegularFileReader {
 public:
  RegularFileReader(const std::string& path, LinkRule links);
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  // Up to size bytes into buffer; 0 at the end of the file. Throws std::runtime_error.
  std::size_t Read(char* buffer, std::size_t size);

 private:
  int fd_ = -1;
};

// The whole content of a regular file (a link to one is followed). Throws std::runtime_error
// ("<reason>", the system's text, or "not a regular file") when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);

// Replaces the file at path with bytes so that a reader sees either the old or the new content,
// never a part: the bytes go to a temporary file in the same folder, are flushed to the disk,
// and the temporary file is renamed over path. An existing file keeps its permission bits; a
// new one gets the usual ones (0666 less the umask). Throws std::runtime_error with the path and
// the system's reason; the old file is then unchanged and no temporary file is left.
void WriteWholeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace stampwright::platform
