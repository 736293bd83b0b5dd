/*
 * Decides for each checked catalogue entry whether its file system can take a creation time, and
 * uses that for the starting state and note of File Create Time and to take back creation-time
 * previews that could not be written. SettabilityOfEntries answers for one node at a time and
 * caches each folder's file-system kind, so one walk asks the file system once per folder.
 * FindCreationTimeReach counts the entries and collects the file-system names, and CreateTimeNote
 * turns that result into text. KeepCreationTimesWhereNotSettable edits previews during its own
 * walk.
 */
#include "core/catalogue/creation_time_reach.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/catalogue/time_kind.h"

namespace stampwright {
namespace {

// Whether an entry can take a creation time, and the name of its file system (empty when the
// item cannot be reached).
struct Settability {
  bool settable = false;
  std::string fileSystem;
};

// Answers for the entries of one walk; each folder's file system is asked once.
class SettabilityOfEntries {
 public:
  explicit SettabilityOfEntries(platform::FileSystem& fs) : fs_(fs) {}

  Settability Of(const CatalogueNode& node) {
    const CatalogueNode* parent = node.Parent();
    // Only a non-folder entry whose parent is a folder takes its parent's kind. Folders are asked
    // by their own path, and so are entries without a folder parent.
    const bool inherits = !node.entry.IsFolder() && parent != nullptr && parent->entry.IsFolder();
    const std::optional<platform::FileSystemKind>& kind =
        inherits ? KindOfFolder(*parent) : Ask(node.entry.FullPath());
    // An item that cannot be reached is not settable and has an empty name. AddName skips that
    // name, so the item shows only in notSettable.
    if (!kind) return {};
    Settability s{kind->CreationSettable(), kind->name};
    // Reading the item costs one call per file, so it happens only when the file system sets
    // creation times but not on symbolic links.
    if (s.settable && !kind->settableOnLinks && !node.entry.IsFolder()) {
      // Only here does it matter whether the item is a symbolic link.
      std::string reason;
      const std::optional<platform::ItemInfo> info = fs_.ReadItem(node.entry.FullPath(), reason);
      // A failed read counts as not settable, just like a link.
      s.settable = info && !info->isSymlink;
    }
    return s;
  }

 private:
  std::optional<platform::FileSystemKind> Ask(const std::string& path) {
    std::string reason;
    return fs_.KindOf(path, reason);
  }
  const std::optional<platform::FileSystemKind>& KindOfFolder(const CatalogueNode& folder) {
    const auto found = folders_.find(&folder);
    // A folder whose kind could not be read is cached as nullopt, so it is not asked again.
    if (found != folders_.end()) return found->second;
    // The returned reference points into the map. unordered_map keeps references to its elements
    // valid when later insertions rehash it.
    return folders_.emplace(&folder, Ask(folder.entry.FullPath())).first->second;
  }

  platform::FileSystem& fs_;
  std::unordered_map<const CatalogueNode*, std::optional<platform::FileSystemKind>> folders_;
};

void AddName(std::vector<std::string>& names, const std::string& name) {
  // Names are kept in the order first met, once each. The linear search suits the few file systems
  // one list spans.
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
    names.push_back(name);
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

}  // namespace

CreationTimeReach FindCreationTimeReach(const Catalogue& catalogue, platform::FileSystem& fs) {
  CreationTimeReach reach;
  SettabilityOfEntries settability(fs);
  catalogue.Walk([&](const CatalogueNode& node) {
    if (!node.checked) return;
    const Settability s = settability.Of(node);
    // Each checked entry adds to exactly one of the two counters.
    ++(s.settable ? reach.settable : reach.notSettable);
    AddName(s.settable ? reach.settableOn : reach.notSettableOn, s.fileSystem);
  });
  return reach;
}

bool CreateTimeStartsChecked(const CreationTimeReach& reach) { return reach.settable > 0; }

std::string CreateTimeNote(const CreationTimeReach& reach) {
  if (reach.settable == 0) {
    // No checked entry is settable and none lies on a named file system, as when nothing is
    // checked or every item is unreachable, so the general note is given.
    if (reach.notSettableOn.empty())
      return "Creation times can be set on NTFS and SMB only, so File Create Time starts "
             "unchecked.";
    return "File Create Time cannot be set on " + JoinNames(reach.notSettableOn) +
           ", so it starts unchecked.";
  }
  if (reach.notSettable == 0)
    return "File Create Time can be set on " + JoinNames(reach.settableOn) + ".";
  // With 3 settable and 7 not, the count reads "(3 of 10 checked entries)".
  std::string text = "File Create Time can be set on " + JoinNames(reach.settableOn) + " (" +
                     std::to_string(reach.settable) + " of " +
                     std::to_string(reach.settable + reach.notSettable) + " checked entries)";
  // notSettableOn is empty when every unsettable entry was unreachable, and then no "not on" part
  // is added.
  if (!reach.notSettableOn.empty()) text += ", not on " + JoinNames(reach.notSettableOn);
  return text + ".";
}

std::size_t KeepCreationTimesWhereNotSettable(Catalogue& catalogue, platform::FileSystem& fs) {
  SettabilityOfEntries settability(fs);
  std::size_t kept = 0;
  UpdateBracket bracket(catalogue);
  catalogue.Walk([&](CatalogueNode& node) {
    if (!node.checked) return;
    FileEntry& e = node.entry;
    // Settability is asked only for previews that ask for another creation time, which spares
    // file-system calls for all the others.
    if (!e.PreviewDiffers(TimeKind::Create) || settability.Of(node).settable) return;
    // A preview text equal to the current text makes the preview follow the current time again,
    // instant included, so PreviewDiffers turns false.
    e.SetPreviewTime(TimeKind::Create, e.CurrentTime(TimeKind::Create));
    ++kept;
  });
  // The catalogue is marked changed only when at least one preview went back.
  if (kept > 0) catalogue.MarkDataChanged();
  return kept;
}

}  // namespace stampwright
