/*
 * Applies a header click to the sort state. For example, {2, Ascending} with a left click on 5
 * becomes {5, Descending}.
 */
#include "core/columns/header_click.h"

namespace stampwright {

bool ApplyHeaderClick(HeaderSort& sort, int column, MouseButton button) {
  if (button != MouseButton::Left) return false;
  if (sort.column == -1) {
    sort.order = SortOrder::Ascending;
  } else {
    sort.order = sort.order == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
  }
  sort.column = column;
  return true;
}

}  // namespace stampwright
