#include "core/catalogue/check_all.h"

namespace stampwright {

void CheckAll(Catalogue& list, bool checked) {
  if (list.Empty()) return;
  UpdateBracket bracket(list);
  list.Walk([checked](CatalogueNode& node) { node.checked = checked; });
  list.MarkDataChanged();
}

}  // namespace stampwright
