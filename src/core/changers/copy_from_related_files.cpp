#include "core/changers/copy_from_related_files.h"

#include <optional>
#include <stdexcept>

#include "core/catalogue/path_helpers.h"
#include "core/catalogue/time_text.h"
#include "core/changers/checked_name_index.h"
#include "core/platform/directory_reader.h"
#include "core/platform/time_zone.h"

namespace stampwright {
namespace {

// Walks the searched tree and keeps, for every checked entry that an item matches, the last
// matching item. Each item is matched before the items of the folder it names.
class RelatedFilesVisitor : public platform::TreeVisitor {
 public:
  explicit RelatedFilesVisitor(Catalogue& catalogue) : index_(catalogue) {}

  Action OnItem(const platform::DirectoryItem& item, std::string_view path) override {
    if (CheckedNameIndex::Target* target = index_.FindTarget(item.name)) {
      if (target->note == CheckedNameIndex::kNoNote) {
        target->note = matches_.size();
        matches_.push_back(RelatedMatch{target->node, {}, {}, {}});
      }
      RelatedMatch& m = matches_[target->note];
      m.name = item.name;
      m.fullPath = path;
      m.times = item.times;
    }
    return Action::Descend;  // folders only; a link is never a folder here
  }

  std::vector<RelatedMatch> Take() { return std::move(matches_); }

 private:
  CheckedNameIndex index_;
  std::vector<RelatedMatch> matches_;
};

}  // namespace

CatalogueNode* FindCheckedEntryByName(Catalogue& catalogue, std::string_view name) {
  const std::string_view wanted = TrimmedName(name);
  CatalogueNode* found = nullptr;
  catalogue.WalkChecked([&](CatalogueNode& node) {
    if (!found && TrimmedName(node.entry.FileName()) == wanted) found = &node;
  });
  return found;
}

std::vector<RelatedMatch> SearchRelatedFiles(Catalogue& catalogue, const std::string& dir) {
  RelatedFilesVisitor visitor(catalogue);
  platform::WalkFolderTree(dir, visitor);
  return visitor.Take();
}

std::size_t CopyFromRelatedFiles(Catalogue& catalogue, const RegionalSettings& settings,
                                 const PerKind<bool>& take, const std::string& folder) {
  // An empty folder would otherwise become the root folder and search the whole system.
  if (folder.empty()) throw std::invalid_argument("no folder was chosen to search");
  // The root folder "/" keeps its one "/".
  const std::string dir = WithTrailingSeparator(folder);

  // Search and make every text first; then only the catalogue changes.
  std::vector<RelatedMatch> matches = SearchRelatedFiles(catalogue, dir);
  GiveRelatedMatches(catalogue, settings, take, matches);
  return matches.size();
}

void GiveRelatedMatches(Catalogue& catalogue, const RegionalSettings& settings,
                        const PerKind<bool>& take, std::vector<RelatedMatch>& matches) {
  std::vector<PerKind<std::string>> texts(matches.size());
  platform::LocalTimeZone zone;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const platform::ItemTimes& t = matches[i].times;
    const PerKind<std::optional<FileInstant>> found = {t.birth, t.access, t.write};
    for (const TimeKind kind : kTimeKinds) {
      // A time the item does not have (no birth time on its file system), or one that no time
      // text can hold, gives no text: that preview stays as it is.
      if (!take[kind] || !found[kind]) continue;
      try {
        texts[i][kind] = FileTimeToText(*found[kind], settings, zone);
      } catch (const TimeRangeError&) {
      }
    }
  }

  UpdateBracket bracket(catalogue);
  for (std::size_t i = 0; i < matches.size(); ++i) {
    FileEntry& e = matches[i].target->entry;
    for (const TimeKind kind : kTimeKinds) {
      std::string& text = texts[i][kind];
      if (!text.empty()) e.SetPreviewTime(kind, std::move(text));
    }
    e.SetText(ColumnKind::CopyFromFileName, std::move(matches[i].name));
    e.SetText(ColumnKind::CopyFromFullPath, std::move(matches[i].fullPath));
    e.PendingWrite = true;
  }
  catalogue.MarkDataChanged();
}

}  // namespace stampwright
