#include "gui/app/grid_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace stampwright::gui {

namespace {

// A cell of one line of text and nothing else, which this delegate can paint itself.
bool IsPlainTextCell(const QStyleOptionViewItem& opt) {
  constexpr auto kOthers = QStyleOptionViewItem::HasDecoration |
                           QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::WrapText;
  return (opt.features & kOthers) == 0 && !opt.text.contains(QLatin1Char('\n'));
}

}  // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  if (IsPlainTextCell(opt)) {
    // The style paints the cell without its text (background, selection, focus), then the text
    // goes where the style puts it, elided the same way, laid out once instead of three times.
    const QWidget* widget = opt.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (!text.isEmpty()) {
      const QRect cell = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
      const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
      const QRect textRect = cell.adjusted(margin, 0, -margin, 0);
      const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled)  ? QPalette::Disabled
                                         : !(opt.state & QStyle::State_Active) ? QPalette::Inactive
                                                                               : QPalette::Normal;
      painter->save();
      painter->setFont(opt.font);
      painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected)
                                                   ? QPalette::HighlightedText
                                                   : QPalette::Text));
      const QString shown = opt.fontMetrics.elidedText(text, opt.textElideMode, textRect.width());
      painter->drawText(
          textRect, static_cast<int>(QStyle::visualAlignment(opt.direction, opt.displayAlignment)),
          shown);
      painter->restore();
    }
  } else {
    QStyledItemDelegate::paint(painter, option, index);
  }
  painter->save();
  painter->setPen(line_);
  const QRect r = option.rect;
  painter->drawLine(r.bottomLeft(), r.bottomRight());
  painter->drawLine(r.topRight(), r.bottomRight());
  painter->restore();
}

}  // namespace stampwright::gui
