#pragma once

// Small helpers for tests that work on real files: a temporary folder under /tmp that removes
// itself, and one-line makers of files, folders, links and times.

#include <fcntl.h>
#include <ftw.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace stampwright::testing {

class TempTree {
 public:
  TempTree() {
    char pattern[] = "/tmp/stampwright-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~TempTree() {
    nftw(
        root_.c_str(),
        [](const char* p, const struct stat* st, int type, FTW*) {
          if (type == FTW_DP || type == FTW_D || type == FTW_DNR) {
            if (!S_ISLNK(st->st_mode)) chmod(p, 0700);
            rmdir(p);
          } else {
            unlink(p);
          }
          return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  std::string Folder(const std::string& relative) const {
    const std::string p = Path(relative);
    if (mkdir(p.c_str(), 0755) != 0) throw std::runtime_error("mkdir failed: " + p);
    return p;
  }
  std::string File(const std::string& relative, const std::string& content = {}) const {
    const std::string p = Path(relative);
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("create failed: " + p);
    const bool ok =
        write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    close(fd);
    if (!ok) throw std::runtime_error("write failed: " + p);
    return p;
  }
  // A sparse file of the given size.
  std::string SparseFile(const std::string& relative, std::uint64_t size) const {
    const std::string p = File(relative);
    if (truncate(p.c_str(), static_cast<off_t>(size)) != 0)
      throw std::runtime_error("truncate failed: " + p);
    return p;
  }
  std::string Link(const std::string& relative, const std::string& target) const {
    const std::string p = Path(relative);
    if (symlink(target.c_str(), p.c_str()) != 0) throw std::runtime_error("symlink failed: " + p);
    return p;
  }

 private:
  std::string root_;
};

// Sets the access and write times of an item (a link itself, not its target), in seconds since
// 1970 UTC.
inline void SetItemTimes(const std::string& path, std::int64_t access, std::int64_t write,
                         long accessNs = 0, long writeNs = 0) {
  struct timespec ts[2] = {{static_cast<time_t>(access), accessNs},
                           {static_cast<time_t>(write), writeNs}};
  if (utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW) != 0)
    throw std::runtime_error("utimensat failed: " + path);
}

inline struct stat LStat(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) throw std::runtime_error("lstat failed: " + path);
  return st;
}

// Runs work on a thread that has given up the capabilities that let root read and search any
// folder, so that permission bits hold for it also when the tests run as root. Capabilities are
// per thread on Linux; the thread ends with the work.
inline void RunWithoutOverridingPermissions(const std::function<void()>& work) {
  std::thread worker([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) == 0) {
      const unsigned drop =
          (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
      data[0].effective &= ~drop;
      syscall(SYS_capset, &header, data);
    }
    work();
  });
  worker.join();
}

}  // namespace stampwright::testing
