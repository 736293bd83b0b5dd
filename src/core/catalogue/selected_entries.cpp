/*
 * Works on selections of catalogue nodes, which are matched by address. It narrows a selection to
 * its outermost nodes. It checks or flips nodes inside one UpdateBracket, ending with
 * MarkDataChanged. It also counts entries.
 */
#include "core/catalogue/selected_entries.h"

#include <unordered_set>

namespace stampwright {

std::vector<CatalogueNode*> OutermostNodes(Catalogue& catalogue,
                                           const std::vector<CatalogueNode*>& nodes) {
  const std::unordered_set<const CatalogueNode*> chosen(nodes.begin(), nodes.end());
  std::vector<CatalogueNode*> outermost;
  if (chosen.empty()) return outermost;
  catalogue.Walk([&](CatalogueNode& node) {
    if (!chosen.contains(&node)) return;
    // Checks every ancestor, not just the parent, so a node below a selected grandparent is
    // dropped too.
    for (const CatalogueNode* up = node.Parent(); up != nullptr; up = up->Parent())
      if (chosen.contains(up)) return;
    outermost.push_back(&node);
  });
  return outermost;
}

namespace {

template <typename F>
void WalkBelow(CatalogueNode& top, F&& visit) {
  // Uses an explicit stack instead of recursion, so depth costs heap rather than call stack.
  // Children are visited last to first, which does not matter for setting a flag.
  std::vector<CatalogueNode*> open{&top};
  while (!open.empty()) {
    CatalogueNode* node = open.back();
    open.pop_back();
    visit(*node);
    for (const auto& child : node->Children()) open.push_back(child.get());
  }
}

}  // namespace

void SetCheckedWithChildren(Catalogue& catalogue, const std::vector<CatalogueNode*>& nodes,
                            bool checked) {
  if (nodes.empty()) return;
  UpdateBracket bracket(catalogue);
  for (CatalogueNode* node : nodes)
    WalkBelow(*node, [checked](CatalogueNode& n) { n.checked = checked; });
  // Called while the bracket is still alive; it is destroyed only at the closing brace.
  catalogue.MarkDataChanged();
}

void ToggleChecked(Catalogue& catalogue, const std::vector<CatalogueNode*>& nodes) {
  if (nodes.empty()) return;
  UpdateBracket bracket(catalogue);
  // Each entry once, also when it is named twice.
  std::unordered_set<CatalogueNode*> done;
  for (CatalogueNode* node : nodes)
    if (done.insert(node).second) node->checked = !node->checked;
  catalogue.MarkDataChanged();
}

CatalogueCounts CountEntries(const Catalogue& catalogue) {
  CatalogueCounts counts;
  // Every node counts, folders included.
  catalogue.Walk([&](const CatalogueNode& node) {
    ++counts.entries;
    if (node.checked) ++counts.checked;
    if (node.entry.PendingWrite) ++counts.pending;
  });
  return counts;
}

}  // namespace stampwright
