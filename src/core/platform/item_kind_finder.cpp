/*
 * Finds the file-system kind of each item from its folder rather than asking the system item by
 * item. The constructor reads the mount table once into the set of mount points and the set of
 * folders that hold one. KindOf splits a path into folder and name, and FolderOf resolves each
 * folder and asks its kind once, keeping it in folders_. AskItem asks the file system for the
 * single item: when the table could not be read, the name is not a plain item, the folder is
 * unknown, or the item is itself a mount point.
 */
#include "core/platform/item_kind_finder.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

namespace stampwright::platform {
namespace {

// The folder part of a path, "" for a path in the current folder.
std::string_view ParentPart(std::string_view path, std::string_view& name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    name = path;
    return {};
  }
  name = path.substr(slash + 1);
  // A slash at position 0 keeps "/" as the folder: "/a/b" gives "/a" and "b", "/b" gives "/" and
  // "b", "b" gives "" and "b", and "/a/" gives "/a" and an empty name.
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string Join(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  // No slash is added after a folder that already ends in one, so Join("/", "mnt") gives "/mnt",
  // the form the mount table uses.
  if (joined.empty() || joined.back() != '/') joined.push_back('/');
  joined.append(name);
  return joined;
}

}  // namespace

ItemKindFinder::ItemKindFinder(FileSystem& fs, const std::string& mountInfoPath) : fs_(fs) {
  std::ifstream in(mountInfoPath);
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    const std::optional<MountInfoEntry> entry = ParseMountInfoLine(line);
    // Only absolute mount points are kept; lines that do not parse are skipped.
    if (!entry || entry->mountPoint.empty() || entry->mountPoint.front() != '/') continue;
    std::string_view name;
    const std::string_view parent = ParentPart(entry->mountPoint, name);
    // The root "/" has an empty name and no parent, so it is recorded only as a mount point.
    if (!name.empty()) mountParents_.emplace(parent);
    mountPoints_.insert(entry->mountPoint);
  }
  // An unreadable or empty table leaves mountsKnown_ false, and KindOf then asks every item on its
  // own.
  mountsKnown_ = !in.bad() && !mountPoints_.empty();
}

const ItemKindFinder::Folder& ItemKindFinder::FolderOf(std::string_view folder) {
  const std::string key(folder);
  const auto found = folders_.find(key);
  if (found != folders_.end()) return found->second;
  // The entry is made before resolving, so a folder that cannot be resolved or asked is remembered
  // as unknown and not tried again.
  Folder& f = folders_[key];
  const std::unique_ptr<char, decltype(&std::free)> resolved(
      realpath(key.empty() ? "." : key.c_str(), nullptr), &std::free);
  if (!resolved) return f;
  f.resolved = resolved.get();
  std::string reason;
  // The folder itself, followed where it is a link: its items are on the file system it is on.
  const std::optional<FileSystemKind> kind = fs_.KindOf(f.resolved, reason);
  if (!kind) return f;
  f.kind = *kind;
  f.known = true;
  // Compared in resolved form, because mountParents_ holds paths as the mount table names them.
  f.holdsMounts = mountParents_.count(f.resolved) != 0;
  return f;
}

const FileSystemKind* ItemKindFinder::AskItem(const std::string& path, std::string& reason) {
  std::optional<FileSystemKind> kind = fs_.KindOf(path, reason);
  if (!kind) return nullptr;
  // The kind is kept in itemKind_, so the returned pointer is overwritten by the next item asked
  // on its own.
  itemKind_ = std::move(*kind);
  return &itemKind_;
}

const FileSystemKind* ItemKindFinder::KindOf(const std::string& path, std::string& reason) {
  if (!mountsKnown_) return AskItem(path, reason);
  std::string_view name;
  const std::string_view folder = ParentPart(path, name);
  if (name.empty() || name == "." || name == "..") return AskItem(path, reason);
  // Consecutive items in the same folder reuse last_ without a map lookup.
  if (last_ == nullptr || folder != lastFolder_) {
    last_ = &FolderOf(folder);  // references into an unordered_map stay valid
    lastFolder_.assign(folder);
  }
  if (!last_->known) return AskItem(path, reason);
  if (last_->holdsMounts) {
    scratch_ = Join(last_->resolved, name);
    // A mount point is on its own file system, not its folder's, so it is asked alone.
    if (mountPoints_.count(scratch_) != 0) return AskItem(path, reason);
  }
  return &last_->kind;
}

}  // namespace stampwright::platform
