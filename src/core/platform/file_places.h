#pragma once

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
