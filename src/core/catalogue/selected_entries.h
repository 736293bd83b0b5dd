#pragma once

#include <cstddef>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace stampwright {

// The entries of a selection that no other entry of it holds (an entry below a selected folder
// goes with that folder), each once, in walk order.
std::vector<CatalogueNode*> OutermostNodes(Catalogue& catalogue,
                                           const std::vector<CatalogueNode*>& nodes);

// Checks or unchecks each entry and everything below it, in one update.
void SetCheckedWithChildren(Catalogue& catalogue, const std::vector<CatalogueNode*>& nodes,
                            bool checked);

// Flips the check of each entry (not of the entries below it), in one update.
void ToggleChecked(Catalogue& catalogue, const std::vector<CatalogueNode*>& nodes);

// What the status bar tells about the list.
struct CatalogueCounts {
  std::size_t entries = 0;  // at every depth
  std::size_t checked = 0;
  std::size_t pending = 0;  // entries whose previews wait to be written (PendingWrite)
};
CatalogueCounts CountEntries(const Catalogue& catalogue);

}  // namespace stampwright
