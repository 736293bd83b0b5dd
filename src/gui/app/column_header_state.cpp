/*
 * Keeps a list's header in step with a column configuration, and remembers a width for each column
 * to use while it is hidden. ApplyColumns sets the widths, display positions and visibility from
 * the configuration. ApplyVisibility, AppendColumn and Widen change them later, and CurrentLayout
 * reads them back, giving a hidden column its remembered width. The sectionResized connection
 * copies every resize above zero into hiddenWidths_. A hidden section therefore keeps the width it
 * last had while shown, although the header reports it as zero wide.
 */
#include "gui/app/column_header_state.h"

#include <algorithm>

#include <QHeaderView>

namespace stampwright::gui {

ColumnHeaderState::ColumnHeaderState(QHeaderView* header) : QObject(header), header_(header) {
  connect(header_, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    // A hide reports a size of 0, which is skipped, so the width from before the hide survives.
    // Columns past the end of the vector are ignored, as happens before ApplyColumns has sized it.
    if (size > 0 && column >= 0 && static_cast<std::size_t>(column) < hiddenWidths_.size())
      hiddenWidths_[static_cast<std::size_t>(column)] = size;
  });
}

void ColumnHeaderState::ApplyColumns(const std::vector<ColumnDescription>& columns) {
  // Starts the remembered widths afresh, one per described column; a negative configured width
  // becomes 0, for the header and the memory alike.
  hiddenWidths_.assign(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int width = std::max(columns[i].width, 0);
    hiddenWidths_[i] = width;
    header_->resizeSection(static_cast<int>(i), width);
  }
  // byPosition[p] is the logical column that should sit at display position p, or -1 where no
  // column claims p. A position outside the range is dropped, and when two columns claim one
  // position the later column wins.
  std::vector<int> byPosition(columns.size(), -1);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int p = columns[i].displayPosition;
    if (p >= 0 && static_cast<std::size_t>(p) < byPosition.size())
      byPosition[static_cast<std::size_t>(p)] = static_cast<int>(i);
  }
  // Fills positions from the left: moving a section to p only shifts sections at p and beyond, so
  // positions already filled stay put. Example: columns 0, 1, 2 want positions 2, 0, 1, so
  // byPosition is [1, 2, 0]. Column 1 moves to 0 (order 1 0 2), column 2 moves to 1 (order 1 2 0),
  // and column 0 is already at 2.
  for (std::size_t p = 0; p < byPosition.size(); ++p) {
    if (byPosition[p] < 0) continue;
    header_->moveSection(header_->visualIndex(byPosition[p]), static_cast<int>(p));
  }
  for (std::size_t i = 0; i < columns.size(); ++i)
    header_->setSectionHidden(static_cast<int>(i), !columns[i].shown);
}

void ColumnHeaderState::ApplyVisibility(const std::vector<bool>& shown) {
  // Runs only over as many columns as both the vector and the header have; extra entries on either
  // side are left as they are.
  for (std::size_t i = 0; i < shown.size() && static_cast<int>(i) < header_->count(); ++i) {
    const int column = static_cast<int>(i);
    const bool wasHidden = header_->isSectionHidden(column);
    header_->setSectionHidden(column, !shown[i]);
    // The remembered width is restored only when a column comes back at size 0, so a section that
    // kept a size of its own is not resized.
    if (wasHidden && shown[i] && header_->sectionSize(column) == 0 && i < hiddenWidths_.size())
      header_->resizeSection(column, hiddenWidths_[i]);
  }
}

std::vector<ColumnLayout> ColumnHeaderState::CurrentLayout() const {
  std::vector<ColumnLayout> layout;
  for (int i = 0; i < header_->count(); ++i) {
    ColumnLayout c;
    c.shown = !header_->isSectionHidden(i);
    const auto k = static_cast<std::size_t>(i);
    // A shown column reports its live width; a hidden one reports its remembered width, or the
    // header's size where no width is kept for it.
    c.width = c.shown || k >= hiddenWidths_.size() ? header_->sectionSize(i) : hiddenWidths_[k];
    c.displayPosition = header_->visualIndex(i);
    layout.push_back(c);
  }
  return layout;
}

void ColumnHeaderState::AppendColumn(int width) {
  // The new column is taken to be the header's last section, so the model must have added it
  // before this call; an empty header changes nothing.
  const int column = header_->count() - 1;
  if (column < 0) return;
  hiddenWidths_.resize(static_cast<std::size_t>(column) + 1, 0);
  hiddenWidths_.back() = std::max(width, 0);
  header_->resizeSection(column, hiddenWidths_.back());
  header_->setSectionHidden(column, false);
}

void ColumnHeaderState::Widen(int column, int width) {
  if (column < 0 || column >= header_->count()) return;
  const auto k = static_cast<std::size_t>(column);
  // The remembered width grows as well, so a hidden column is at least this wide once shown again;
  // a visible section is resized only when it is narrower.
  if (k < hiddenWidths_.size() && hiddenWidths_[k] < width) hiddenWidths_[k] = width;
  if (!header_->isSectionHidden(column) && header_->sectionSize(column) < width)
    header_->resizeSection(column, width);
}

void ColumnHeaderState::ShowSortIndicator(int column, SortOrder direction) {
  header_->setSortIndicator(
      column, direction == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

}  // namespace stampwright::gui
