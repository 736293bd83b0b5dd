#include "gui/ui/fit_contents.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

namespace stampwright::gui {

namespace {

// The children that the hand-placed layout of parent holds: widgets, not windows of their own,
// not hidden on purpose.
std::vector<QWidget*> PlacedChildren(QWidget* parent) {
  std::vector<QWidget*> children;
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w != nullptr && !w->isWindow() && !w->isHidden()) children.push_back(w);
  }
  return children;
}

// Moves the widgets that start at or after edge along by delta, to the right or down.
void MoveFollowers(const std::vector<QWidget*>& widgets, int edge, int delta, bool horizontal) {
  for (QWidget* w : widgets) {
    if (horizontal && w->x() >= edge) w->move(w->x() + delta, w->y());
    if (!horizontal && w->y() >= edge) w->move(w->x(), w->y() + delta);
  }
}

void Resize(QWidget* w, QSize size) {
  if (w->minimumSize() == w->maximumSize())
    w->setFixedSize(size);
  else
    w->resize(size);
}

// Fits the children of a container placed by hand, then the container to them.
void FitChildren(QWidget* container) {
  if (container->layout() != nullptr) return;  // a layout sizes its widgets itself
  const std::vector<QWidget*> children = PlacedChildren(container);
  if (children.empty()) return;
  // The margins the container leaves right of and below its contents, and where each widget
  // starts and how large it is before anything grows.
  std::map<QWidget*, QRect> before;
  int right = 0, bottom = 0;
  for (QWidget* c : children) {
    before[c] = c->geometry();
    right = std::max(right, c->x() + c->width());
    bottom = std::max(bottom, c->y() + c->height());
  }
  const int rightMargin = std::max(0, container->width() - right);
  const int bottomMargin = std::max(0, container->height() - bottom);

  // Column by column from the left: widgets that start at the same place form a column, which
  // grows as its widest member needs; the widgets after the column move along once.
  std::map<int, std::vector<QWidget*>> columns;
  for (QWidget* c : children) columns[c->x()].push_back(c);
  for (auto& [left, members] : columns) {
    int oldRight = 0, newRight = 0;
    for (QWidget* c : members) {
      oldRight = std::max(oldRight, c->x() + before[c].width());
      FitChildren(c);
      const int width = std::max(c->width(), WidthForText(c));
      if (width > c->width()) Resize(c, QSize(width, c->height()));
      newRight = std::max(newRight, c->x() + c->width());
    }
    if (newRight > oldRight) MoveFollowers(children, oldRight, newRight - oldRight, true);
  }
  // Row by row from the top, for panels grown above and for the lines of wrapped texts, which
  // depend on the widths found above.
  std::map<int, std::vector<QWidget*>> rows;
  for (QWidget* c : children) rows[c->y()].push_back(c);
  for (auto& [top, members] : rows) {
    int oldBottom = 0, newBottom = 0;
    for (QWidget* c : members) {
      oldBottom = std::max(oldBottom, c->y() + before[c].height());
      const int height = std::max(c->height(), HeightForText(c));
      if (height > c->height()) Resize(c, QSize(c->width(), height));
      newBottom = std::max(newBottom, c->y() + c->height());
    }
    if (newBottom > oldBottom) MoveFollowers(children, oldBottom, newBottom - oldBottom, false);
  }

  int needRight = 0, needBottom = 0;
  for (const QWidget* c : children) {
    needRight = std::max(needRight, c->x() + c->width() + rightMargin);
    needBottom = std::max(needBottom, c->y() + c->height() + bottomMargin);
  }
  const QSize need(std::max(container->width(), needRight),
                   std::max(container->height(), needBottom));
  if (need != container->size()) Resize(container, need);
}

}  // namespace

int WidthForText(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->wordWrap() || label->text().isEmpty()) return 0;
    return label->sizeHint().width();
  }
  if (qobject_cast<const QAbstractButton*>(widget) != nullptr ||
      qobject_cast<const QComboBox*>(widget) != nullptr ||
      qobject_cast<const QAbstractSpinBox*>(widget) != nullptr) {
    return widget->sizeHint().width();
  }
  return 0;
}

int HeightForText(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (!label->wordWrap() || label->text().isEmpty()) return 0;
    return label->heightForWidth(label->width());
  }
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) {
    if (!memo->isReadOnly()) return 0;
    // The lines of the text wrapped at the box's inner width, with the box's own margins.
    const QMargins frame = memo->contentsMargins();
    const int margin = static_cast<int>(memo->document()->documentMargin());
    const int inner = memo->width() - frame.left() - frame.right() - 2 * margin;
    const QRect text = QFontMetrics(memo->font())
                           .boundingRect(QRect(0, 0, std::max(inner, 1), 100000), Qt::TextWordWrap,
                                         memo->toPlainText());
    return text.height() + frame.top() + frame.bottom() + 2 * margin;
  }
  return 0;
}

void FitToContents(QWidget* window) { FitChildren(window); }

}  // namespace stampwright::gui
