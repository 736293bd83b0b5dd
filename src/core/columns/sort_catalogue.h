#pragma once

#include "core/catalogue/catalogue.h"
#include "core/catalogue/column_kind.h"
#include "core/catalogue/regional_settings.h"
#include "core/columns/sort_rules.h"

namespace stampwright {

// Sorts every level of the catalogue (the top level and the children of every node, collapsed
// ones included) by the kind's rule in the order, each level by ListMergeSort with the
// comparison CompareEntries. Each entry's text is read (a time text parsed) once per sort, not
// once per comparison. One update bracket; observers hear of a reordering.
void SortCatalogue(Catalogue& catalogue, ColumnKind kind, SortOrder order,
                   const RegionalSettings& settings, int currentYear);

// One level alone (no bracket, no notice); the nodes are renumbered.
void SortLevel(CatalogueNode& parent, ColumnKind kind, SortOrder order,
               const RegionalSettings& settings, int currentYear);

}  // namespace stampwright
