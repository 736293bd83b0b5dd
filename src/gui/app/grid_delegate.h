#pragma once

#include <QStyledItemDelegate>

#include "gui/app/cell_text_cache.h"

namespace stampwright::gui {

// Paints each cell as the style does, then its right and bottom grid lines. A cell of one line
// of plain text is painted with its text laid out once and kept for the next paints, and under
// the Fusion style a cell with nothing but a text and a plain background is painted without the
// style, which keeps a screen of rows quick.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void SetLineColour(const QColor& colour) { line_ = colour; }
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  // The cell's right and bottom grid lines.
  void DrawGridLines(QPainter& painter, const QRect& r) const;

  QColor line_{208, 214, 230};
  mutable CellTextCache texts_;  // painting fills it
};

}  // namespace stampwright::gui
