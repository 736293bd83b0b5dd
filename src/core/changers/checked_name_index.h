#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "core/catalogue/catalogue.h"

namespace stampwright {

// The first checked entry of every trimmed file name, in walk order: the answer of
// ListController::FindCheckedEntryByName for any name, found in constant time. It refers to the
// names held by the entries, so it is valid while the catalogue is not changed.
class CheckedNameIndex {
 public:
  // The entry of a name, with room for a caller's note about it (the related-files search keeps
  // the place of the entry's match there, so it needs no second table).
  struct Target {
    CatalogueNode* node = nullptr;
    std::size_t note = kNoNote;
  };
  static constexpr std::size_t kNoNote = static_cast<std::size_t>(-1);

  explicit CheckedNameIndex(Catalogue& catalogue);
  // The entry for a name (trimmed here), or nullptr.
  CatalogueNode* Find(std::string_view name) const;
  Target* FindTarget(std::string_view name);

 private:
  std::unordered_map<std::string_view, Target> first_;
};

}  // namespace stampwright
