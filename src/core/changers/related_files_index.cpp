/*
 * Walks the searched tree once in the constructor and builds a map from trimmed name to the last
 * item found with it. Give then pairs each batch's checked entries against that map. Each entry's
 * given flag and both counters persist across calls, so batches must come in walk order, and each
 * name's item goes to the first checked entry of that name over all batches.
 */
#include "core/changers/related_files_index.h"

#include <stdexcept>
#include <vector>

#include "core/catalogue/path_helpers.h"
#include "core/changers/copy_from_related_files.h"
#include "core/changers/related_files.h"
#include "core/platform/directory_reader.h"

namespace stampwright {
namespace {

// Keeps the last item of every name, in search order.
class IndexingVisitor : public platform::TreeVisitor {
 public:
  template <typename Keep>
  explicit IndexingVisitor(Keep keep) : keep_(std::move(keep)) {}

  Action OnItem(const platform::DirectoryItem& item, std::string_view path) override {
    keep_(item, path);
    return Action::Descend;  // folders only; a link is never a folder here
  }

 private:
  std::function<void(const platform::DirectoryItem&, std::string_view)> keep_;
};

}  // namespace

RelatedFilesIndex::RelatedFilesIndex(const std::string& folder) {
  // An empty folder would otherwise become the root folder and search the whole system.
  if (folder.empty()) throw std::invalid_argument("no folder was chosen to search");
  IndexingVisitor visitor([&](const platform::DirectoryItem& item, std::string_view path) {
    const std::string_view name = TrimmedName(item.name);
    auto it = byName_.find(name);
    // The transparent hash lets a string_view be looked up without copying it. The key is stored
    // only on first sight; every later item of the name bumps items and overwrites the rest of the
    // entry.
    if (it == byName_.end()) it = byName_.emplace(std::string(name), Found{}).first;
    Found& found = it->second;
    ++found.items;
    found.fullPath.assign(path);
    // path ends with the untrimmed listed name, so substr(nameStart) gives it back. For example,
    // with "d/ x.jpg" and " x.jpg", nameStart is 2.
    found.nameStart = path.size() - item.name.size();
    found.times = item.times;
  });
  platform::WalkFolderTree(WithTrailingSeparator(folder), visitor);
}

std::size_t RelatedFilesIndex::Give(Catalogue& batch, const RegionalSettings& settings,
                                    const PerKind<bool>& take) {
  std::vector<RelatedMatch> matches;
  batch.WalkChecked([&](CatalogueNode& node) {
    const auto it = byName_.find(TrimmedName(node.entry.FileName()));
    if (it == byName_.end()) return;
    Found& found = it->second;
    // Later entries of a claimed name are only counted and get no match.
    if (found.given) {
      ++entriesSharingAName_;
      return;
    }
    found.given = true;
    // Each repeated name is counted once, when its first entry claims it.
    if (found.items > 1) ++namesFoundMoreThanOnce_;
    matches.push_back(
        RelatedMatch{&node, found.fullPath.substr(found.nameStart), found.fullPath, found.times});
  });
  return ApplyRelatedMatches(batch, settings, take, std::move(matches));
}

}  // namespace stampwright
