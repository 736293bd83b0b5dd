#include "core/changers/checked_name_index.h"

#include "core/changers/related_files.h"

namespace stampwright {

CheckedNameIndex::CheckedNameIndex(Catalogue& tree) {
  tree.WalkChecked([&](CatalogueNode& node) {
    first_.emplace(TrimmedName(node.entry.FileName()), &node);  // keeps the first of a name
  });
}

CatalogueNode* CheckedNameIndex::Find(std::string_view name) const {
  const auto it = first_.find(TrimmedName(name));
  return it == first_.end() ? nullptr : it->second;
}

}  // namespace stampwright
