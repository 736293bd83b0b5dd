/*
 * Sets every node's check state in one update bracket, which observers hear as a data change.
 */
#include "core/catalogue/check_all.h"

namespace stampwright {

void CheckAll(Catalogue& catalogue, bool checked) {
  if (catalogue.Empty()) return;
  UpdateBracket bracket(catalogue);
  catalogue.Walk([checked](CatalogueNode& node) { node.checked = checked; });
  catalogue.MarkDataChanged();
}

}  // namespace stampwright
