/*
 * Small POSIX helpers: finding the program's folder and the XDG config and state folders, looking
 * at a path without following its last link, resolving the folders above a path with realpath,
 * removing a file and creating folders. Each call stands alone and keeps no state. Failures give
 * an empty string, Missing, false or the unchanged path; only CreateFolders throws.
 */
#include "core/platform/file_places.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace stampwright::platform {

namespace {

// The XDG base folder rule: an absolute path in the variable wins; otherwise the
// fallback below the home folder ($HOME, else the password entry). Empty when
// neither gives an absolute home folder.
std::string XdgBaseFolder(const char* variable, const char* fallbackBelowHome) {
  const char* xdg = std::getenv(variable);
  // A relative or empty value is ignored.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    home = pw->pw_dir;
  }
  if (home.empty()) return {};
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  // "/home/u/" gives "/home/u/.config"; a home of "/" gives "/.config" and not "//.config".
  return (home == "/" ? std::string() : home) + fallbackBelowHome;
}

}  // namespace

std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    // readlink neither terminates nor reports truncation: only n below the buffer size proves the
    // whole path fit, so the buffer doubles until it does.
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(n));
      auto slash = path.find_last_of('/');
      if (slash == std::string::npos) return {};
      // "/prog" gives "/".
      return slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string UserConfigHome() { return XdgBaseFolder("XDG_CONFIG_HOME", "/.config"); }

std::string UserStateHome() { return XdgBaseFolder("XDG_STATE_HOME", "/.local/state"); }

PathFacts FactsOf(const std::string& path) {
  PathFacts facts;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return facts;
  using Type = PathFacts::Type;
  facts.type = S_ISREG(st.st_mode)   ? Type::RegularFile
               : S_ISDIR(st.st_mode) ? Type::Folder
               : S_ISLNK(st.st_mode) ? Type::SymbolicLink
                                     : Type::Other;
  facts.device = st.st_dev;
  facts.inode = st.st_ino;
  return facts;
}

std::string WithRealFolders(const std::string& path) {
  if (path.empty()) return path;
  const auto real = [](const std::string& folder) -> std::optional<std::string> {
    // With a null buffer, realpath allocates with malloc, which is why free follows.
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return std::nullopt;
    std::string text(resolved);
    std::free(resolved);
    return text;
  };
  if (path.back() == '/') {
    const auto folder = real(path);
    if (!folder) return path;
    // "/tmp/x/" resolves whole and keeps its trailing "/"; the root stays "/".
    return *folder == "/" ? *folder : *folder + "/";
  }
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A bare name is resolved against "." and "/name" against "/".
  const auto folder = real(slash == std::string::npos ? std::string(".")
                           : slash == 0               ? std::string("/")
                                                      : path.substr(0, slash));
  if (!folder) return path;
  // "." or ".." as the last part would stay unresolved, so the whole path is resolved instead.
  if (name == "." || name == "..") return real(path).value_or(path);
  return (*folder == "/" ? std::string() : *folder) + "/" + name;
}

bool RemoveFile(const std::string& path, std::string& reason) {
  // errno is read only when unlink failed, because of the short-circuit.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  reason = std::strerror(errno);
  return false;
}

std::uint64_t ProcessId() { return static_cast<std::uint64_t>(::getpid()); }

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string ResolvedFolderPath(const std::string& path) {
  const auto real = [](const std::string& p) -> std::string {
    char* resolved = ::realpath(p.c_str(), nullptr);
    if (resolved == nullptr) return {};
    std::string text(resolved);
    std::free(resolved);
    return text;
  };
  const std::size_t slash = path.rfind('/');
  // A path with no "/" is returned unresolved.
  if (slash == std::string::npos) return path;
  const std::string last = path.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") {
    const std::string whole = real(path);
    return whole.empty() ? path : whole;
  }
  const std::string folder = real(slash == 0 ? std::string("/") : path.substr(0, slash));
  if (folder.empty()) return path;
  return folder == "/" ? "/" + last : folder + "/" + last;
}

bool FolderWritable(const std::string& folder) {
  // Both write and search permission are needed to create an entry; access checks them against the
  // real user id.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void CreateFolders(const std::string& folder) {
  if (folder.empty()) return;
  // Walk down from the top, creating what is missing.
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 skips a leading "/": "/a/b" gives "/a", then "/a/b" (substr to npos
    // is the whole path).
    pos = folder.find('/', pos + 1);
    std::string part = folder.substr(0, pos);
    if (part.empty()) continue;
    // EEXIST is accepted even for a file, which the check below catches for the last part. The
    // mode 0777 is reduced by the umask.
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      throw std::runtime_error("cannot create the folder " + part + ": " + std::strerror(errno));
    }
  }
  struct stat st {};
  // stat follows links, so a link to a folder passes.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    throw std::runtime_error("cannot create the folder " + folder + ": not a folder");
  }
}

}  // namespace stampwright::platform
