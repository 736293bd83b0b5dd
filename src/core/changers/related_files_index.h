#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_kind.h"
#include "core/platform/file_system.h"

namespace stampwright {

// The items of a searched folder tree by name, for a list that comes batch by batch (a tree
// stream) instead of whole: CopyFromRelatedFiles gives each name's last item in search order to
// the first checked entry of that name in walk order, and this index does the same one batch
// after the other. It holds one item per name found in the searched tree, nothing of the list.
class RelatedFilesIndex {
 public:
  // Searches folder and every folder below it in the order SearchRelatedFiles does, keeping the
  // last item of each name (names compared without leading and trailing spaces and control
  // characters). Folders that cannot be listed are passed over. Throws std::invalid_argument for
  // an empty folder.
  explicit RelatedFilesIndex(const std::string& folder);

  // Gives the checked entries of the next batch (in walk order after every batch given before)
  // the times of their name's item, as CopyFromRelatedFiles does: only the first checked entry of
  // a name ever gets them. Returns the number of entries matched.
  std::size_t Give(Catalogue& batch, const RegionalSettings& settings, const PerKind<bool>& take);

  // Names kept.
  std::size_t Size() const { return byName_.size(); }

  // What the batches given so far met, as SearchRelatedFiles tells it for a whole list (see
  // DescribeRelatedSearch): names of entries given times that were found more than once, and
  // checked entries that got nothing because an earlier one of their name took the item.
  std::size_t NamesFoundMoreThanOnce() const { return namesFoundMoreThanOnce_; }
  std::size_t EntriesSharingAName() const { return entriesSharingAName_; }

 private:
  struct Found {
    std::string fullPath;
    std::size_t nameStart = 0;  // the item's name, as listed, is the rest of fullPath
    platform::ItemTimes times;
    bool given = false;     // an entry has its times: no later entry of the name gets them
    std::size_t items = 0;  // items of the name found
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>()(name);
    }
  };
  std::unordered_map<std::string, Found, NameHash, std::equal_to<>> byName_;
  std::size_t namesFoundMoreThanOnce_ = 0;
  std::size_t entriesSharingAName_ = 0;
};

}  // namespace stampwright
