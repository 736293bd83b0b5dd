#pragma once

#include <QStyledItemDelegate>

namespace stampwright::gui {

// Paints each cell as usual, then its right and bottom grid lines.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void SetLineColour(const QColor& colour) { line_ = colour; }
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  QColor line_{208, 214, 230};
};

}  // namespace stampwright::gui
