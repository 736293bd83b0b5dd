#include "gui/app/grid_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace stampwright::gui {

namespace {

// A cell of one line of text laid out from left to right beside its check box and icon, if any,
// whose text takes the whole width left to it (as in a list that selects whole rows): this
// delegate paints its text as the style does. Tabs, line breaks and other control characters, and
// a font taller than the row, are left to the style, which lays them out its own way.
bool IsPlainTextCell(const QStyleOptionViewItem& opt) {
  if ((opt.features & QStyleOptionViewItem::WrapText) != 0 || !opt.showDecorationSelected ||
      opt.direction != Qt::LeftToRight || opt.fontMetrics.height() > opt.rect.height())
    return false;
  return std::none_of(opt.text.cbegin(), opt.text.cend(),
                      [](QChar c) { return c.unicode() < 0x20; });
}

}  // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  if (IsPlainTextCell(opt)) {
    // The style paints the cell without its text (background, selection, focus, check box,
    // icon), then the text goes where the style puts it, elided the same way, laid out once
    // instead of three times and kept for the next paints.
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
      texts_.Draw(*painter, textRect,
                  static_cast<int>(QStyle::visualAlignment(opt.direction, opt.displayAlignment)),
                  text, opt.textElideMode, opt.fontMetrics);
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
