#include "core/columns/sort_catalogue.h"

#include <cstdint>
#include <vector>

#include "core/columns/merge_sort.h"

namespace stampwright {
namespace {

struct Keyed {
  EntrySortKey key;
  std::uint32_t row = 0;  // the node's place before the sort
};

}  // namespace

void SortLevel(CatalogueNode& parent, ColumnKind kind, SortOrder order,
               const RegionalSettings& settings, int currentYear) {
  NodeList& children = parent.MutableChildren();
  if (children.size() < 2) return;
  std::vector<Keyed> keyed(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    keyed[i].key = EntrySortKeyOf(children[i]->entry, kind, settings, currentYear);
    keyed[i].row = static_cast<std::uint32_t>(i);
  }
  const SortRule rule = SortRuleOf(kind);
  ListMergeSort(
      keyed,
      [rule, order](const Keyed& a, const Keyed& b) {
        return CompareEntrySortKeys(a.key, b.key, rule, order);
      },
      order);
  NodeList sorted;
  sorted.reserve(children.size());
  for (const Keyed& k : keyed) sorted.push_back(std::move(children[k.row]));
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
