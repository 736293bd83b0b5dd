#pragma once

#include <cstdint>

#include "core/columns/sort_rules.h"

namespace stampwright {

enum class MouseButton : std::uint8_t { Left, Right, Middle, Other };

// The header's sort column (a column index, -1 before the first sort click) and direction.
struct HeaderSort {
  int column = -1;
  SortOrder order = SortOrder::Ascending;
  friend bool operator==(const HeaderSort&, const HeaderSort&) = default;
};

// A click on a header: anything but the left button changes nothing (false). The first left
// click makes the column the sort column, ascending; every later one makes the clicked column the
// sort column and reverses the direction, also when it is another column than before (true).
bool ApplyHeaderClick(HeaderSort& sort, int column, MouseButton button);

}  // namespace stampwright
