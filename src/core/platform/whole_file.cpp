/*
 * Wraps POSIX file calls for two jobs: reading a regular file to its end through
 * RegularFileReader, and replacing a file's content in one step by writing a temporary sibling and
 * renaming it over the target. Descriptor closes the temporary file's descriptor on every exit
 * path, including the throws of the fail lambdas, and FolderOf names the folder whose entry the
 * rename changes so that it can be flushed afterwards. Every error becomes a std::runtime_error
 * carrying strerror's text.
 */
#include "core/platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace stampwright::platform {
namespace {

// Callers pass errno as the argument at the failing call, so later calls cannot change the reason
// reported.
std::string SystemReason(int error) { return std::strerror(error); }

// Closes a descriptor when the scope ends, unless it was released.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now and reports the close's own error (a full disk may show here).
  int Close() {
    int rc = ::close(fd_);
    // Marking the descriptor closed keeps the destructor from closing the same number a second
    // time, when it may already name another file.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// The folder part of a path: "notes.txt" gives ".", "/notes.txt" gives "/", and "a/b/c.txt" gives
// "a/b".
std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

RegularFileReader::RegularFileReader(const std::string& path, LinkRule links) {
  const int flags =
      O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == LinkRule::Refuse ? O_NOFOLLOW : 0);
  fd_ = ::open(path.c_str(), flags);
  if (fd_ < 0) {
    // With O_NOFOLLOW, open fails with ELOOP when the last path component is a symbolic link,
    // which gets its own message.
    if (errno == ELOOP && links == LinkRule::Refuse)
      throw std::runtime_error("a symbolic link, which is not followed");
    throw std::runtime_error(SystemReason(errno));
  }
  struct stat st {};
  // fstat on the open descriptor checks the file actually opened, not whatever the path names
  // later.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw std::runtime_error("not a regular file");
  }
}

RegularFileReader::~RegularFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t RegularFileReader::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    // A read interrupted by a signal is retried; any other error throws.
    if (errno != EINTR) throw std::runtime_error(SystemReason(errno));
  }
}

std::string ReadWholeFile(const std::string& path) {
  RegularFileReader file(path, LinkRule::Follow);
  std::string content;
  char buffer[65536];
  while (const std::size_t n = file.Read(buffer, sizeof buffer)) content.append(buffer, n);
  return content;
}

void WriteWholeFileAtomically(const std::string& path, std::string_view bytes) {
  auto fail = [&](const std::string& what, int error) {
    throw std::runtime_error("cannot " + what + " " + path + ": " + SystemReason(error));
  };

  // mkostemp replaces the six X's in place with a unique suffix and creates the file; keeping it
  // beside path keeps the rename within one file system.
  std::string temp = path + ".XXXXXX";
  Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.Get() < 0) fail("write", errno);

  // From here on the temporary file goes again whatever fails.
  auto failAndRemove = [&](const std::string& what, int error) {
    ::unlink(temp.c_str());
    fail(what, error);
  };

  // mkostemp creates the file with mode 0600, so it is set explicitly: the old file's bits, or for
  // a new file 0666 less the umask, e.g. umask 022 gives 0644.
  mode_t mode = 0;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is set to 0 and restored at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd.Get(), mode) != 0) failAndRemove("write", errno);

  std::size_t written = 0;
  // write may take fewer bytes than asked; the loop carries on from where it stopped.
  while (written < bytes.size()) {
    ssize_t n = ::write(fd.Get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      failAndRemove("write", errno);
    }
    written += static_cast<std::size_t>(n);
  }
  // Flushing before the rename means that after a crash path names either the old file or the
  // complete new content.
  if (::fsync(fd.Get()) != 0) failAndRemove("write", errno);
  if (fd.Close() != 0) failAndRemove("write", errno);
  // rename replaces path in one step; when it fails the temporary file is removed and the old file
  // stays.
  if (::rename(temp.c_str(), path.c_str()) != 0) failAndRemove("replace", errno);

  // Make the rename itself durable; a failure here no longer endangers the content.
  Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Errors of this open and fsync are ignored; the function returns normally either way.
  if (folder.Get() >= 0) ::fsync(folder.Get());
}

}  // namespace stampwright::platform
