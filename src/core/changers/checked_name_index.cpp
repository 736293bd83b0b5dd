/*
 * Fills a hash table of trimmed file names in one pass over the checked entries, which Find and
 * FindTarget then look up.
 */
#include "core/changers/checked_name_index.h"

#include "core/changers/related_files.h"

namespace stampwright {

CheckedNameIndex::CheckedNameIndex(Catalogue& catalogue) {
  catalogue.WalkChecked([&](CatalogueNode& node) {
    // try_emplace skips a name already present, so a later entry with the same trimmed name never
    // replaces the first.
    first_.try_emplace(TrimmedName(node.entry.FileName()), Target{&node});  // keeps the first
  });
}

CatalogueNode* CheckedNameIndex::Find(std::string_view name) const {
  const auto it = first_.find(TrimmedName(name));
  return it == first_.end() ? nullptr : it->second.node;
}

CheckedNameIndex::Target* CheckedNameIndex::FindTarget(std::string_view name) {
  const auto it = first_.find(TrimmedName(name));
  return it == first_.end() ? nullptr : &it->second;
}

}  // namespace stampwright
