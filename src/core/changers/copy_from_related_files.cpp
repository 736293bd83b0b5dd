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
  RelatedFilesVisitor(Catalogue& catalogue, const ProgressCallback& progress)
      : index_(catalogue), progress_(progress) {}

  Action OnItem(const platform::DirectoryItem& item, std::string_view path) override {
    if (CheckedNameIndex::Target* target = index_.FindTarget(item.name)) {
      if (target->note == CheckedNameIndex::kNoNote) {
        target->note = matches_.size();
        matches_.push_back(RelatedMatch{target->node, {}, {}, {}});
        hits_.push_back(0);
      }
      RelatedMatch& m = matches_[target->note];
      m.name = item.name;
      m.fullPath = path;
      m.times = item.times;
      if (++hits_[target->note] == 2) ++namesFoundMoreThanOnce_;
    }
    if (progress_ && !progress_(++seen_)) {
      cancelled_ = true;
      return Action::Stop;
    }
    return Action::Descend;  // folders only; a link is never a folder here
  }

  RelatedSearch Take(Catalogue& catalogue) {
    RelatedSearch search;
    search.cancelled = cancelled_;
    search.namesFoundMoreThanOnce = namesFoundMoreThanOnce_;
    // The checked entries whose name an earlier checked entry took along with its match.
    catalogue.WalkChecked([&](CatalogueNode& node) {
      const CheckedNameIndex::Target* first = index_.FindTarget(node.entry.FileName());
      if (first != nullptr && first->node != &node && first->note != CheckedNameIndex::kNoNote)
        ++search.entriesSharingAName;
    });
    search.matches = std::move(matches_);
    return search;
  }

 private:
  CheckedNameIndex index_;
  const ProgressCallback& progress_;
  std::vector<RelatedMatch> matches_;
  std::vector<std::size_t> hits_;  // items found per match
  std::size_t namesFoundMoreThanOnce_ = 0;
  std::size_t seen_ = 0;
  bool cancelled_ = false;
};

// The entry's path below its top-level entry, as the path rule looks for it below the folder.
std::string PathBelowTop(const CatalogueNode& node) {
  const CatalogueNode* top = &node;
  while (top->Parent() != nullptr) top = top->Parent();
  if (!top->entry.IsFolder()) return node.entry.FileName();
  const std::string& topPath = top->entry.FullPath();
  const std::string& path = node.entry.FullPath();
  if (&node == top) return {};
  // Read from disk, an entry's path always continues its top folder's; one that does not is
  // looked for by its name.
  if (path.size() <= topPath.size() + 1 || path.compare(0, topPath.size(), topPath) != 0 ||
      path[topPath.size()] != '/')
    return node.entry.FileName();
  return path.substr(topPath.size() + 1);
}

RelatedSearch SearchByPath(Catalogue& catalogue, const std::string& folder,
                           const ProgressCallback& progress) {
  RelatedSearch search;
  std::size_t seen = 0;
  catalogue.WalkChecked([&](CatalogueNode& node) {
    if (search.cancelled) return;
    const std::string below = PathBelowTop(node);
    const std::string path = !below.empty()  ? folder + below
                             : folder == "/" ? folder
                                             : WithoutTrailingSeparator(folder);
    std::string reason;
    if (const std::optional<platform::ItemInfo> item = platform::ReadPathItem(path, reason)) {
      const std::size_t slash = path.rfind('/');
      search.matches.push_back(RelatedMatch{
          &node, slash == std::string::npos ? path : path.substr(slash + 1), path, item->times});
    }
    if (progress && !progress(++seen)) search.cancelled = true;
  });
  return search;
}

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
  const ProgressCallback none;
  RelatedFilesVisitor visitor(catalogue, none);
  platform::WalkFolderTree(dir, visitor);
  return visitor.Take(catalogue).matches;
}

RelatedSearch SearchRelatedFiles(Catalogue& catalogue, const std::string& folder,
                                 RelatedMatchRule rule, const ProgressCallback& progress) {
  // An empty folder would otherwise become the root folder and search the whole system.
  if (folder.empty()) throw std::invalid_argument("no folder was chosen to search");
  // The root folder "/" keeps its one "/".
  const std::string dir = WithTrailingSeparator(folder);
  if (rule == RelatedMatchRule::Path) return SearchByPath(catalogue, dir, progress);
  RelatedFilesVisitor visitor(catalogue, progress);
  platform::WalkFolderTree(dir, visitor);
  return visitor.Take(catalogue);
}

std::size_t ApplyRelatedMatches(Catalogue& catalogue, const RegionalSettings& settings,
                                const PerKind<bool>& take, std::vector<RelatedMatch> matches) {
  // Make every text first; then only the catalogue changes.
  struct FoundTime {
    FileInstant instant;
    std::string text;
  };
  std::vector<PerKind<std::optional<FoundTime>>> times(matches.size());
  platform::LocalTimeZone zone;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const platform::ItemTimes& t = matches[i].times;
    const PerKind<std::optional<FileInstant>> found = {t.birth, t.access, t.write};
    for (const TimeKind kind : kTimeKinds) {
      // A time the item does not have (no birth time on its file system), or one that no time
      // text can hold, gives nothing: that preview stays as it is.
      if (!take[kind] || !found[kind]) continue;
      try {
        times[i][kind] = FoundTime{*found[kind], FileTimeToText(*found[kind], settings, zone)};
      } catch (const TimeRangeError&) {
      }
    }
  }

  UpdateBracket bracket(catalogue);
  for (std::size_t i = 0; i < matches.size(); ++i) {
    FileEntry& e = matches[i].target->entry;
    for (const TimeKind kind : kTimeKinds) {
      std::optional<FoundTime>& time = times[i][kind];
      if (time) e.SetPreviewInstant(kind, time->instant, std::move(time->text));
    }
    e.SetText(ColumnKind::CopyFromFileName, std::move(matches[i].name));
    e.SetText(ColumnKind::CopyFromFullPath, std::move(matches[i].fullPath));
    e.PendingWrite = true;
  }
  catalogue.MarkDataChanged();
  return matches.size();
}

std::string DescribeRelatedSearch(const RelatedSearch& search) {
  std::string text;
  const auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  if (search.namesFoundMoreThanOnce > 0) {
    text = count(search.namesFoundMoreThanOnce, "name was", "names were") +
           " found more than once below the folder; each entry of such a name took the last one "
           "found.";
  }
  if (search.entriesSharingAName > 0) {
    if (!text.empty()) text += ' ';
    text += count(search.entriesSharingAName, "checked entry shares its",
                  "checked entries share their") +
            " name with an earlier checked entry and got no times.";
  }
  if (!text.empty())
    text += " Matching by path below the folder pairs mirrored trees entry by entry.";
  return text;
}

std::size_t CopyFromRelatedFiles(Catalogue& catalogue, const RegionalSettings& settings,
                                 const PerKind<bool>& take, const std::string& folder) {
  RelatedSearch search = SearchRelatedFiles(catalogue, folder, RelatedMatchRule::Name);
  return ApplyRelatedMatches(catalogue, settings, take, std::move(search.matches));
}

}  // namespace stampwright
