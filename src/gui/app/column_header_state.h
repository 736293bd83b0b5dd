#pragma once

#include <vector>

#include <QObject>

#include "core/columns/column_layout.h"
#include "core/columns/header_click.h"

class QHeaderView;

namespace stampwright::gui {

// What the list's header shows of the column configuration: each column's width, display
// position and visibility, and the sort indicator. It keeps the width of every hidden column, so
// that a column shown again gets its old width back and the layout saved at close names it.
class ColumnHeaderState : public QObject {
  Q_OBJECT

 public:
  explicit ColumnHeaderState(QHeaderView* header);

  // Widths first, then every column to its display position, leftmost first, then the
  // visibility. The header must already hold one section per column.
  void ApplyColumns(const std::vector<ColumnDescription>& columns);
  // Shows and hides the columns by index; a column shown again gets its last width.
  void ApplyVisibility(const std::vector<bool>& shown);
  // The layout of every column, column i first; a hidden column gives its last width.
  std::vector<ColumnLayout> CurrentLayout() const;
  // The column the model has just added after the last one: shown, this wide.
  void AppendColumn(int width);
  // Makes a column at least this wide, shown or hidden; never narrower.
  void Widen(int column, int width);
  // The header's sort indicator: the column (-1: none) and direction.
  void ShowSortIndicator(int column, SortOrder direction);

 private:
  QHeaderView* header_;
  std::vector<int> hiddenWidths_;  // the width of each column while it is hidden
};

}  // namespace stampwright::gui
