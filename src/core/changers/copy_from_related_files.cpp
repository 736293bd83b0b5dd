#include <array>
#include <stdexcept>
#include <vector>

#include "core/catalogue/controller.h"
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
  explicit RelatedFilesVisitor(Catalogue& tree) : index_(tree) {}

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

// Makes the two copy-from column descriptions visible and gives every column's visibility.
std::vector<bool> ShowCopyFromColumns(TFACtrl& ctrl) {
  const TXMLNodesType descriptions = ctrl.ConfigStore().Root().nodes();
  constexpr std::size_t kFirst = 9, kSecond = 10;
  if (descriptions.Count() <= kSecond) {
    throw ConfigValueError("the column configuration holds " +
                           std::to_string(descriptions.Count()) +
                           " column descriptions, so the copy-from columns (positions 9 and 10) "
                           "cannot be shown");
  }
  descriptions.Node(kFirst).SetVisible(true);
  descriptions.Node(kSecond).SetVisible(true);
  return ctrl.ApplyColumnVisibility();
}

}  // namespace

CatalogueNode* TFACtrl::FindCheckedEntryByName(std::string_view name) {
  const std::string_view wanted = TrimmedName(name);
  CatalogueNode* found = nullptr;
  Tree().WalkChecked([&](CatalogueNode& node) {
    if (!found && TrimmedName(node.entry.FileName()) == wanted) found = &node;
  });
  return found;
}

std::vector<RelatedMatch> TFACtrl::SearchRelatedFiles(const std::string& dir) {
  RelatedFilesVisitor visitor(Tree());
  // Folders that cannot be listed are passed over; the rest of the tree is still searched.
  platform::WalkFolderTree(dir, visitor);
  return visitor.Take();
}

RelatedFilesResult TFACtrl::CopyFromRelatedFiles(bool takeCreate, bool takeAccess, bool takeWrite,
                                                 const std::string& folder) {
  if (!takeCreate && !takeAccess && !takeWrite) return {};
  // An empty folder would otherwise become the root folder and search the whole system.
  if (folder.empty()) throw std::invalid_argument("no folder was chosen to search");
  // The root folder "/" keeps its one "/".
  const std::string dir = WithTrailingSeparator(folder);

  // Search and make every text first; then only the catalogue changes.
  const std::array<bool, 3> take = {takeCreate, takeAccess, takeWrite};
  std::vector<RelatedMatch> matches = SearchRelatedFiles(dir);
  std::vector<std::array<std::string, 3>> texts(matches.size());
  platform::LocalTimeZone zone;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const platform::ItemTimes& t = matches[i].times;
    const std::array<std::optional<FileInstant>, 3> found = {t.birth, t.access, t.write};
    for (std::size_t k = 0; k < 3; ++k) {
      // A time the item does not have (no birth time on its file system), or one that no time
      // text can hold, gives no text: that preview stays as it is.
      if (!take[k] || !found[k]) continue;
      try {
        texts[i][k] = FileTimeToText(*found[k], Settings(), zone);
      } catch (const TimeRangeError&) {
      }
    }
  }

  RecordChangeFlags(takeCreate, takeAccess, takeWrite);
  UpdateBracket bracket(Tree());
  for (std::size_t i = 0; i < matches.size(); ++i) {
    TFileEntry& e = matches[i].target->entry;
    for (const TimeKind kind : kTimeKinds) {
      std::string& text = texts[i][static_cast<std::size_t>(kind)];
      if (!text.empty()) e.SetPreviewTime(kind, std::move(text));
    }
    e.SetText(ColumnKind::CopyFromFileName, std::move(matches[i].name));
    e.SetText(ColumnKind::CopyFromFullPath, std::move(matches[i].fullPath));
    e.Changed = 1;
  }
  Tree().MarkDataChanged();

  RelatedFilesResult result;
  result.matched = matches.size();
  try {
    result.columnShown = ShowCopyFromColumns(*this);
  } catch (const ConfigValueError& e) {
    result.columnProblem = e.what();
  }
  return result;
}

}  // namespace stampwright
