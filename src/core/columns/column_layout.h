#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/column_kind.h"

namespace stampwright {

class ColumnList;

// The kind of a column by its configured name: the position of the name in ColumnNames, matched
// exactly (letter case included, nothing trimmed). A name that is not there gives FileName.
ColumnKind ColumnKindOf(std::string_view name);

enum class ColumnAlignment : std::uint8_t { Left, Right, Center };

// "right" is right, "center" is centred, anything else (also "Right") is left.
ColumnAlignment AlignmentOf(std::string_view align);

// The display order of the list's columns while the configured positions are applied: columns
// start in index order, and each Move takes a column out and puts it in at a position, the ones
// in between shifting by one. A position below 0 or past the last is the last position.
class DisplayOrder {
 public:
  explicit DisplayOrder(std::size_t columnCount);
  void Move(std::size_t column, int position);
  int PositionOf(std::size_t column) const;
  // The column index at each display position, leftmost first.
  const std::vector<std::size_t>& Columns() const { return order_; }

 private:
  std::vector<std::size_t> order_;
};

// The display position of every column (by index) from the configured Index values. A set that
// is a permutation of 0 .. n-1 (what a save writes) is taken as it stands. Any other set is
// applied one column at a time in index order, each a DisplayOrder::Move, so that {1, 1, 1}
// gives {0, 2, 1}. (Moving one at a time would not reproduce every permutation: {2, 3, 1, 0}
// would come out as {1, 3, 2, 0}, and the columns would not stand where the user left them.)
std::vector<int> DisplayPositionsFromIndexes(const std::vector<int>& indexes);

// One column of the list as the window builds it.
struct ColumnDescription {
  std::string caption;  // the description's Name
  int width = 0;        // pixels
  ColumnAlignment alignment = ColumnAlignment::Left;
  int displayPosition = 0;  // 0 = leftmost
  bool shown = true;
  ColumnKind kind = ColumnKind::FileName;  // what the column shows, by its Name
};

// The list's columns; one per description, column i from description i. When a description
// cannot be read, error holds the reason and columns what was built up to it. A fault in the
// first pass (Width) leaves the columns up to and with the faulty one, with their captions, and
// no position or visibility applied (all shown, in index order). A fault in the second pass
// (Index, Visible) leaves every column, with the positions and visibility read before it
// applied one at a time.
struct BuiltColumns {
  std::vector<ColumnDescription> columns;
  std::string error;  // empty when every description was read
};

BuiltColumns BuildColumnDescriptions(const ColumnList& nodes);

// Whether built columns can stand as the list's columns: every description was read, and there
// is at least one.
bool ColumnsUsable(const BuiltColumns& built);

// What the window's header holds for one column when the program closes.
struct ColumnLayout {
  int width = 0;  // pixels
  bool shown = true;
  int displayPosition = 0;  // 0 = leftmost
};

// Writes Width, Visible and Index of description i from layout[i], in index order. Name, Align
// and the other attributes stay as they are. More columns than descriptions: the descriptions
// before the first missing one are written, then ConfigValueError.
void WriteColumnLayout(const ColumnList& nodes, const std::vector<ColumnLayout>& layout);

}  // namespace stampwright
