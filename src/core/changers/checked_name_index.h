#pragma once

#include <string_view>
#include <unordered_map>

#include "core/catalogue/catalogue.h"

namespace stampwright {

// The first checked entry of every trimmed file name, in walk order: the answer of
// TFACtrl::FindCheckedEntryByName for any name, found in constant time. It refers to the names
// held by the entries, so it is valid while the catalogue is not changed.
class CheckedNameIndex {
 public:
  explicit CheckedNameIndex(Catalogue& tree);
  // The entry for a name (trimmed here), or nullptr.
  CatalogueNode* Find(std::string_view name) const;

 private:
  std::unordered_map<std::string_view, CatalogueNode*> first_;
};

}  // namespace stampwright
