#include "gui/app/grid_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <cstring>

namespace stampwright::gui {

namespace {

// A cell of one line of text laid out from left to right beside its check box and icon, if any,
// whose text takes the whole width left to it (as in a list that selects whole rows): this
// delegate paints its text as the style does. Tabs, line breaks and other control characters, and
// a font taller than the row, are left to the style.
bool IsPlainTextCell(const QStyleOptionViewItem& opt) {
  return (opt.features & QStyleOptionViewItem::WrapText) == 0 && opt.showDecorationSelected &&
         opt.direction == Qt::LeftToRight && opt.fontMetrics.height() <= opt.rect.height() &&
         CellTextCache::IsOneLine(opt.text);
}

// Whether the style paints nothing of this cell but its background, if solid, and its text: the
// Fusion style itself (a style built on it may paint more) draws no selection, focus, check box
// or icon for a cell that has none of them and is not under the mouse.
bool StyleDrawsOnlyBackground(const QStyle& style, const QStyleOptionViewItem& opt) {
  constexpr auto kStates =
      QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver;
  constexpr auto kFeatures =
      QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
  const Qt::BrushStyle background = opt.backgroundBrush.style();
  return (opt.state & kStates) == 0 && (opt.features & kFeatures) == 0 &&
         (background == Qt::NoBrush || background == Qt::SolidPattern) &&
         std::strcmp(style.metaObject()->className(), "QFusionStyle") == 0;
}

}  // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  if (IsPlainTextCell(opt)) {
    // The style paints the cell without its text (background, selection, focus, check box,
    // icon), then the text goes where the style puts it, elided and laid out the same way, once
    // instead of three times, and kept for the next paints.
    const QWidget* widget = opt.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QString text = opt.text;
    opt.text.clear();
    const bool onlyBackground = StyleDrawsOnlyBackground(*style, opt);
    if (!onlyBackground)
      style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    else if (opt.backgroundBrush.style() == Qt::SolidPattern)
      painter->fillRect(opt.rect, opt.backgroundBrush.color());
    if (!text.isEmpty()) {
      // Fusion gives the text of a cell without check box or icon the whole cell.
      const QRect cell = onlyBackground
                             ? opt.rect
                             : style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
      const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
      const QRect textRect = cell.adjusted(margin, 0, -margin, 0);
      const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled)  ? QPalette::Disabled
                                         : !(opt.state & QStyle::State_Active) ? QPalette::Inactive
                                                                               : QPalette::Normal;
      const QPen pen = painter->pen();
      painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected)
                                                   ? QPalette::HighlightedText
                                                   : QPalette::Text));
      texts_.Draw(*painter, textRect, QStyle::visualAlignment(opt.direction, opt.displayAlignment),
                  text, opt.textElideMode, opt.font, opt.fontMetrics);
      painter->setPen(pen);
    }
  } else {
    QStyledItemDelegate::paint(painter, option, index);
  }
  DrawGridLines(*painter, option.rect);
}

void GridDelegate::DrawGridLines(QPainter& painter, const QRect& r) const {
  if (painter.deviceTransform().type() <= QTransform::TxTranslate &&
      !painter.testRenderHint(QPainter::Antialiasing)) {
    // On whole device pixels, the lines' pixels are these rectangles: filled without a pen.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line_);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), line_);
    return;
  }
  painter.save();
  painter.setPen(line_);
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
  painter.restore();
}

}  // namespace stampwright::gui
