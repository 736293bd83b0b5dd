#pragma once

#include <cstdint>
#include <string>

namespace stampwright::platform {

// The folder that holds the running program's executable (from /proc/self/exe), without a
// trailing "/". Empty when it cannot be found.
std::string ExecutableFolder();

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, otherwise
// ~/.config (the home folder from $HOME, or the password database). Empty when none is known.
std::string UserConfigHome();

// The user's folder for state kept between runs: $XDG_STATE_HOME when it is an absolute path,
// otherwise ~/.local/state. Empty when no home folder is known.
std::string UserStateHome();

// What is at a path: the path itself, a symbolic link not followed.
struct PathFacts {
  enum class Type { Missing, RegularFile, Folder, SymbolicLink, Other };
  Type type = Type::Missing;  // Other: a device, FIFO or socket
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};
// Type::Missing also when the path cannot be looked at (a part of it is a file, say).
PathFacts FactsOf(const std::string& path);

// path with the folders above its last part resolved to the real folders they are (realpath):
// absolute, no "." or "..", no symbolic link above the item, while the last part stays as it is
// (a link named there is still the link). A path that ends in "/" names a folder and is resolved
// whole. Unchanged when the folders cannot be resolved (reading the item then fails anyway).
std::string WithRealFolders(const std::string& path);

// Removes the file at path (a symbolic link itself). Returns false with the system's reason
// when it cannot; a file that is gone already counts as removed.
bool RemoveFile(const std::string& path, std::string& reason);

// The id of this process.
std::uint64_t ProcessId();

// Whether something exists at path (a symbolic link counts, dangling or not).
bool PathExists(const std::string& path);

// path (absolute) with the folders above its last part resolved: symbolic links, "." and ".."
// followed as the system follows them; the last part stays as it is unless it is "." or "..". Two
// paths naming the same item so compare equal. path itself when its folder cannot be resolved.
std::string ResolvedFolderPath(const std::string& path);

// Whether the current user may create files in the folder.
bool FolderWritable(const std::string& folder);

// Creates the folder and every missing folder above it. Throws std::runtime_error with the
// system's reason.
void CreateFolders(const std::string& folder);

}  // namespace stampwright::platform
