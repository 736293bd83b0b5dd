/*
 * Turns the column descriptions of a configuration list into the window's columns, and writes the
 * header's layout back. BuildColumnDescriptions reads in two passes: names, widths and alignments
 * first, then Index and Visible. It settles display positions with DisplayPositionsFromIndexes, or
 * with DisplayOrder moves alone when a read failed. ColumnsUsable then decides whether the result
 * may stand. WriteColumnLayout goes the other way for Width, Visible and Index.
 */
#include "core/columns/column_layout.h"

#include <algorithm>
#include <exception>

#include "core/columns/config_document.h"

namespace stampwright {

// A linear scan in which the first equal entry decides. A name absent from ColumnNames falls back
// to FileName, so an unknown column still builds.
ColumnKind ColumnKindOf(std::string_view name) {
  for (std::size_t k = 0; k < ColumnNames.size(); ++k) {
    if (ColumnNames[k] == name) return static_cast<ColumnKind>(k);
  }
  return ColumnKind::FileName;
}

ColumnAlignment AlignmentOf(std::string_view align) {
  if (align == "right") return ColumnAlignment::Right;
  if (align == "center") return ColumnAlignment::Center;
  return ColumnAlignment::Left;
}

// Starts as the identity, with column i at position i.
DisplayOrder::DisplayOrder(std::size_t columnCount) : order_(columnCount) {
  for (std::size_t i = 0; i < columnCount; ++i) order_[i] = i;
}

void DisplayOrder::Move(std::size_t column, int position) {
  if (column >= order_.size()) return;
  const std::size_t last = order_.size() - 1;
  // Clamping example: with three columns, a position of 7 or -1 becomes 2.
  const std::size_t target = position < 0 || static_cast<std::size_t>(position) > last
                                 ? last
                                 : static_cast<std::size_t>(position);
  // The column is always found, since order_ stays a permutation of 0 .. n-1 and column is below
  // n. Removing it first means the target counts only the remaining columns: with order {0, 1, 2},
  // Move(2, 0) gives {2, 0, 1}.
  order_.erase(std::find(order_.begin(), order_.end(), column));
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(target), column);
}

int DisplayOrder::PositionOf(std::size_t column) const {
  auto it = std::find(order_.begin(), order_.end(), column);
  // Gives -1 for a column index that is not in the order.
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

namespace {

// True only when every value lies in 0 .. n-1 and none repeats; an empty list passes and is
// returned as it is.
bool IsPermutation(const std::vector<int>& indexes) {
  std::vector<bool> seen(indexes.size(), false);
  for (int v : indexes) {
    if (v < 0 || static_cast<std::size_t>(v) >= indexes.size() || seen[static_cast<std::size_t>(v)])
      return false;
    seen[static_cast<std::size_t>(v)] = true;
  }
  return true;
}

}  // namespace

std::vector<int> DisplayPositionsFromIndexes(const std::vector<int>& indexes) {
  if (IsPermutation(indexes)) return indexes;
  // Fallback example: {5, 0} is not a permutation. Move(0, 5) clamps to the last position, giving
  // order {1, 0}, and Move(1, 0) leaves it so, so the positions are {1, 0}.
  DisplayOrder order(indexes.size());
  for (std::size_t i = 0; i < indexes.size(); ++i) order.Move(i, indexes[i]);
  std::vector<int> positions(indexes.size());
  for (std::size_t i = 0; i < indexes.size(); ++i) positions[i] = order.PositionOf(i);
  return positions;
}

BuiltColumns BuildColumnDescriptions(const ColumnList& nodes) {
  BuiltColumns built;
  const std::size_t count = nodes.Count();
  try {
    // First the columns with caption, width and alignment...
    for (std::size_t i = 0; i < count; ++i) {
      ColumnNode node = nodes.Node(i);
      ColumnDescription column;
      column.caption = node.Name();
      column.kind = ColumnKindOf(column.caption);
      // A provisional position, which stands only when this first pass fails.
      column.displayPosition = static_cast<int>(i);
      built.columns.push_back(column);
      built.columns.back().width = node.Width();
      built.columns.back().alignment = AlignmentOf(node.Align());
    }
  } catch (const std::exception& e) {
    built.error = e.what();
    // Returning here keeps the second pass from indexing columns that were never built.
    return built;
  }
  // ...then positions and visibility.
  std::vector<int> indexes;
  try {
    for (std::size_t i = 0; i < count; ++i) {
      ColumnNode node = nodes.Node(i);
      // Index is recorded before Visible is read, so a Visible fault on node i still applies node
      // i's Index but leaves column i shown.
      indexes.push_back(node.Index());
      built.columns[i].shown = node.Visible();
    }
  } catch (const std::exception& e) {
    built.error = e.what();
  }
  if (built.error.empty()) {
    // Here indexes has one entry per column, so every column gets a position from the resolved
    // set.
    std::vector<int> positions = DisplayPositionsFromIndexes(indexes);
    for (std::size_t i = 0; i < count; ++i) built.columns[i].displayPosition = positions[i];
  } else {
    // Stopped part way: the positions read so far, applied one at a time.
    DisplayOrder order(count);
    // Only the indexes read before the fault move their columns, and the rest keep their order
    // among the others.
    for (std::size_t i = 0; i < indexes.size(); ++i) order.Move(i, indexes[i]);
    for (std::size_t i = 0; i < count; ++i) built.columns[i].displayPosition = order.PositionOf(i);
  }
  return built;
}

bool ColumnsUsable(const BuiltColumns& built) {
  // An empty list is not usable even when nothing failed.
  return built.error.empty() && !built.columns.empty();
}

void WriteColumnLayout(const ColumnList& nodes, const std::vector<ColumnLayout>& layout) {
  // A layout longer than the list makes Node throw ConfigValueError after the earlier nodes are
  // written. A shorter one leaves the remaining nodes untouched.
  for (std::size_t i = 0; i < layout.size(); ++i) {
    ColumnNode node = nodes.Node(i);
    node.SetWidth(layout[i].width);
    node.SetVisible(layout[i].shown);
    node.SetIndex(layout[i].displayPosition);
  }
}

}  // namespace stampwright
