#pragma once

// A file system of a chosen kind, made as an image in a temporary folder and mounted there for
// one test, then unmounted and removed. Needs root, the file system's tools and, for NTFS and
// exFAT, FUSE; where one of these is missing the image says why (SkipReason) and the test skips
// with that reason. Any other failure to make or mount the image throws, so it fails the test.
//
//   testing::MountedImage ntfs(testing::MountedImage::Kind::Ntfs);
//   STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ntfs);
//   const std::string file = ntfs.File("a.txt");

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_tree.h"

extern char** environ;

namespace stampwright::testing {

// The exit status and everything a command printed (standard output and error together).
struct CommandResult {
  int status = -1;
  std::string output;
};

inline CommandResult RunCommand(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  CommandResult result;
  if (spawned != 0) {
    close(pipeFds[0]);
    result.output = argv[0] + ": cannot be started";
    return result;
  }
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    result.output.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Whether a program is on the PATH or in the folders that hold the system's tools.
inline bool HasTool(const std::string& name) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  path += ":/sbin:/usr/sbin:/bin:/usr/bin";
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t colon = path.find(':', start);
    const std::string folder =
        path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return false;
}

// The creation time that ntfs-3g keeps for an item (a link itself), in NT ticks, read and set
// through its attribute directly: 8 bytes, least significant first.
inline std::optional<std::int64_t> NtfsCreationTicks(const std::string& path) {
  unsigned char bytes[8];
  if (lgetxattr(path.c_str(), "system.ntfs_crtime", bytes, sizeof bytes) != 8) return std::nullopt;
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return static_cast<std::int64_t>(value);
}
inline void SetNtfsCreationTicks(const std::string& path, std::int64_t ticks) {
  unsigned char bytes[8];
  auto value = static_cast<std::uint64_t>(ticks);
  for (unsigned char& b : bytes) {
    b = static_cast<unsigned char>(value & 0xFF);
    value >>= 8;
  }
  if (lsetxattr(path.c_str(), "system.ntfs_crtime", bytes, sizeof bytes, 0) != 0)
    throw std::runtime_error("cannot set the NTFS creation time of " + path);
}
// NT ticks of a UTC instant in seconds since 1970 and 100 ns ticks within the second.
inline std::int64_t NtTicks(std::int64_t unixSeconds, std::int64_t ticksInSecond = 0) {
  return (unixSeconds + 11'644'473'600) * 10'000'000 + ticksInSecond;
}

class MountedImage {
 public:
  enum class Kind {
    Ntfs,   // mkntfs, mounted through a loop device with ntfs-3g (FUSE), as USB disks are
    Ext4,   // mkfs.ext4, loop device
    Xfs,    // mkfs.xfs, loop device
    Btrfs,  // mkfs.btrfs, loop device
    Exfat,  // mkfs.exfat, loop device with the FUSE exFAT driver: another "fuseblk"
    Vfat,   // mkfs.vfat, loop device with the kernel's vfat driver
    Tmpfs,  // a fresh tmpfs, no image
  };

  explicit MountedImage(Kind kind) : kind_(kind) {
    mountPoint_ = folder_.Folder("mnt");
    if (geteuid() != 0) {
      skipReason_ = "mounting a file system image needs root";
      return;
    }
    const Recipe recipe = RecipeOf(kind);
    for (const std::string& tool : recipe.tools) {
      if (!HasTool(tool)) {
        skipReason_ = tool + " is not installed (scripts/install-deps.sh installs it)";
        return;
      }
    }
    if (!recipe.kernelDriver.empty() && !KernelHasFileSystem(recipe.kernelDriver)) {
      skipReason_ =
          "the kernel has no " + recipe.kernelDriver + " driver (not in /proc/filesystems)";
      return;
    }
    if (recipe.fuse && access("/dev/fuse", R_OK | W_OK) != 0) {
      skipReason_ = "FUSE is not available here (/dev/fuse cannot be opened)";
      return;
    }
    if (recipe.imageSize != 0) {
      const std::string image = folder_.SparseFile("image", recipe.imageSize);
      std::vector<std::string> make = recipe.make;
      make.push_back(image);
      Must(make, "making the image");
      std::vector<std::string> mount = {"mount", "-t",  recipe.mountType, "-o",
                                        "loop",  image, mountPoint_};
      Must(mount, "mounting the image");
    } else {
      Must({"mount", "-t", "tmpfs", "-o", "size=16m", "tmpfs", mountPoint_}, "mounting tmpfs");
    }
    mounted_ = true;
  }

  ~MountedImage() { Unmount(); }
  MountedImage(const MountedImage&) = delete;
  MountedImage& operator=(const MountedImage&) = delete;

  // Empty when mounted; else why the image could not be had here.
  const std::string& SkipReason() const { return skipReason_; }
  Kind ImageKind() const { return kind_; }

  const std::string& Root() const { return mountPoint_; }
  std::string Path(const std::string& relative) const { return mountPoint_ + "/" + relative; }
  std::string Folder(const std::string& relative) const {
    return folder_.Folder("mnt/" + relative);
  }
  std::string File(const std::string& relative, const std::string& content = {}) const {
    return folder_.File("mnt/" + relative, content);
  }
  std::string Link(const std::string& relative, const std::string& target) const {
    return folder_.Link("mnt/" + relative, target);
  }

 private:
  struct Recipe {
    std::vector<std::string> tools;
    bool fuse = false;
    std::uint64_t imageSize = 0;  // 0: no image (tmpfs)
    std::vector<std::string> make;
    std::string mountType;
    std::string kernelDriver = {};  // a driver the kernel may lack, as /proc/filesystems names it
  };

  static bool KernelHasFileSystem(const std::string& name) {
    std::ifstream in("/proc/filesystems");
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t tab = line.rfind('\t');
      if (line.substr(tab == std::string::npos ? 0 : tab + 1) == name) return true;
    }
    return false;
  }

  static Recipe RecipeOf(Kind kind) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    switch (kind) {
      case Kind::Ntfs:
        return {{"mkntfs", "ntfs-3g", "mount"},
                true,
                16 * kMiB,
                {"mkntfs", "--force", "--quick", "--quiet"},
                "ntfs-3g"};
      case Kind::Ext4:
        return {{"mkfs.ext4", "mount"}, false, 16 * kMiB, {"mkfs.ext4", "-q", "-F"}, "ext4"};
      case Kind::Xfs:
        // The smallest XFS that mkfs.xfs makes; the image is sparse.
        return {{"mkfs.xfs", "mount"}, false, 320 * kMiB, {"mkfs.xfs", "-q"}, "xfs"};
      case Kind::Btrfs:
        return {{"mkfs.btrfs", "mount"}, false, 128 * kMiB, {"mkfs.btrfs", "-q"}, "btrfs"};
      case Kind::Exfat:
        return {{"mkfs.exfat", "mount.exfat-fuse", "mount"},
                true,
                16 * kMiB,
                {"mkfs.exfat"},
                "exfat-fuse"};
      case Kind::Vfat:
        return {{"mkfs.vfat", "mount"}, false, 16 * kMiB, {"mkfs.vfat"}, "vfat", "vfat"};
      case Kind::Tmpfs:
        return {{"mount"}, false, 0, {}, "tmpfs"};
    }
    return {};
  }

  static void Must(const std::vector<std::string>& argv, const std::string& what) {
    const CommandResult r = RunCommand(argv);
    if (r.status != 0) throw std::runtime_error(what + " failed (" + argv[0] + "): " + r.output);
  }

  void Unmount() {
    if (!mounted_) return;
    mounted_ = false;
    // A FUSE driver may still hold the mount for a moment after the last file closed.
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (RunCommand({"umount", mountPoint_}).status == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    RunCommand({"umount", "-l", mountPoint_});
  }

  Kind kind_;
  TempTree folder_;  // holds the image and the mount point; removed after the unmount
  std::string mountPoint_;
  std::string skipReason_;
  bool mounted_ = false;
};

}  // namespace stampwright::testing

// Skips the test, naming the reason, when the image could not be had on this machine.
#define STAMPWRIGHT_SKIP_UNLESS_MOUNTED(image)                                                \
  do {                                                                                        \
    if (!(image).SkipReason().empty())                                                        \
      GTEST_SKIP() << "SKIPPED: no real file system for this test: " << (image).SkipReason(); \
  } while (false)
