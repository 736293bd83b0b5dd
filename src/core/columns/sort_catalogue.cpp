/*
 * Sorts the levels of the catalogue tree with ListMergeSort. Each child's sort key is computed
 * once up front, and small row numbers are sorted in place of the nodes. SortCatalogue first
 * collects every parent that has something to sort, sorts each level inside one UpdateBracket, and
 * then calls MarkReordered.
 */
#include "core/columns/sort_catalogue.h"

#include <cstdint>
#include <vector>

#include "core/columns/merge_sort.h"

namespace stampwright {
void SortLevel(CatalogueNode& parent, ColumnKind kind, SortOrder order,
               const RegionalSettings& settings, int currentYear) {
  NodeList& children = parent.MutableChildren();
  if (children.size() < 2) return;
  // Every entry read once; the merge moves small row numbers and looks the keys up.
  std::vector<EntrySortKey> keys(children.size());
  std::vector<std::uint32_t> rows(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    keys[i] = EntrySortKeyOf(children[i]->entry, kind, settings, currentYear);
    rows[i] = static_cast<std::uint32_t>(i);
  }
  const SortRule rule = SortRuleOf(kind);
  ListMergeSort(
      rows,
      [&keys, rule, order](std::uint32_t a, std::uint32_t b) {
        return CompareEntrySortKeys(keys[a], keys[b], rule, order);
      },
      order);
  NodeList sorted;
  sorted.reserve(children.size());
  // The nodes move into a new list in the sorted row order. Renumbering afterwards brings their
  // stored positions in line with their places.
  for (std::uint32_t row : rows) sorted.push_back(std::move(children[row]));
  children = std::move(sorted);
  parent.RenumberChildren();
}

void SortCatalogue(Catalogue& catalogue, ColumnKind kind, SortOrder order,
                   const RegionalSettings& settings, int currentYear) {
  UpdateBracket bracket(catalogue);
  // Gather the levels first; sorting moves nodes within their level only.
  std::vector<CatalogueNode*> parents{&catalogue.Root()};
  catalogue.Walk([&](CatalogueNode& node) {
    if (node.Children().size() > 1) parents.push_back(&node);
  });
  for (CatalogueNode* parent : parents) SortLevel(*parent, kind, order, settings, currentYear);
  catalogue.MarkReordered();
}

}  // namespace stampwright
