/*
 * Lays out the change-mode bar by fixed geometry: a "Check All" box at the left, then one
 * auto-raised tool button per BarCommand, each wired to its run callback. After FitToContents, the
 * minimum width comes from the rightmost direct child, so the row of buttons is never clipped.
 */
#include "gui/app/mode_bar.h"

#include <algorithm>

#include <QCheckBox>
#include <QToolButton>

#include "gui/app/command_icons.h"
#include "gui/ui/fit_contents.h"

namespace stampwright::gui {

ModeBar::ModeBar(QWidget* parent, const std::vector<BarCommand>& modes,
                 std::function<void()> checkAllClicked)
    : QWidget(parent) {
  setObjectName(QStringLiteral("Panel6"));
  setFixedHeight(47);
  setAutoFillBackground(true);
  SetColours(ListColoursFor(palette()));

  checkAll_ = new QCheckBox(QStringLiteral("Check All"), this);
  checkAll_->setObjectName(QStringLiteral("cbCheckAll"));
  checkAll_->setGeometry(9, 13, 69, 17);
  checkAll_->setChecked(true);
  connect(checkAll_, &QCheckBox::clicked, this, std::move(checkAllClicked));

  // Buttons start just right of the check box (9 + 69 = 78) after a 2-pixel gap; with three modes
  // they sit at x 80, 246 and 412.
  int left = 80;
  for (const BarCommand& c : modes) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(c.name));
    b->setText(QString::fromLatin1(c.caption));
    b->setIcon(ThemeIcon(c.icon, c.fallback));
    b->setToolTip(QString::fromLatin1(c.tip));
    b->setIconSize(QSize(36, 36));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setGeometry(left, 1, 166, 43);  // side by side, not one pixel over the next
    connect(b, &QToolButton::clicked, this, c.run);
    left += 166;
  }
  FitToContents(this);
  // The window is never narrower than its buttons: none of them is cut off at the right.
  int right = 0;
  for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    right = std::max(right, child->geometry().right() + 1);
  // With an unwidened last button at 412, right is 412 + 166 = 578 and the minimum width 580.
  setMinimumWidth(right + 2);
}

// Copies the current palette and changes only its Window role, which autoFillBackground paints.
void ModeBar::SetColours(const ListColours& colours) {
  QPalette barPalette = palette();
  barPalette.setColor(QPalette::Window, colours.list);
  setPalette(barPalette);
}

}  // namespace stampwright::gui
