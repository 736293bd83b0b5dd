/*
 * Builds a fixed dialog with one row per time kind. Each row has a check box saying whether that
 * kind takes part and a combo box of the two other kinds to copy from; the combo box is enabled
 * only while its box is checked. The getters read these widgets back as PerKind values, and
 * GetSources maps each combo index to a TimeKind following kItems' order.
 */
#include "gui/changers/copy_other_time_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>

#include "gui/ui/dialog_parts.h"
#include "gui/ui/fit_contents.h"

namespace stampwright::gui {

namespace {
const char* const kCaptions[3] = {"File Create Time:", "File Access Time:", "File Write Time:"};
const char* const kNames[3] = {"Create", "Access", "Write"};
// Row i lists the other two kinds in Create, Access, Write order, which GetSources relies on.
const char* const kItems[3][2] = {
    {"Copy From File Access Time", "Copy From File Write Time"},
    {"Copy From File Create Time", "Copy From File Write Time"},
    {"Copy From File Create Time", "Copy From File Access Time"},
};
}  // namespace

CopyOtherTimeDialog::CopyOtherTimeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmPropChanger"));
  MakeFixedDialog(this, QStringLiteral("Copy file date from other Property"), 340, 156);
  QFrame* panel = MakeBevelPanel(this, 9, 13, 323, 105);
  QList<QWidget*> order;
  for (int i = 0; i < 3; ++i) {
    // Rows sit 32 pixels apart, at tops 12, 44 and 76.
    const int top = 12 + 32 * i;
    Row& row = rows_[i];
    row.check = new QCheckBox(QString::fromLatin1(kCaptions[i]), panel);
    row.check->setObjectName(QStringLiteral("cb%1").arg(QLatin1String(kNames[i])));
    row.check->setGeometry(12, top, 130, 21);
    row.source = new QComboBox(panel);
    row.source->setObjectName(QStringLiteral("Combo%1").arg(QLatin1String(kNames[i])));
    row.source->addItems({QString::fromLatin1(kItems[i][0]), QString::fromLatin1(kItems[i][1])});
    row.source->setGeometry(140, top - 2, 175, 24);
    // Create starts unchecked with its list disabled; Access and Write start checked.
    const bool checked = i != 0;
    row.check->setChecked(checked);
    row.source->setEnabled(checked);
    connect(row.check, &QCheckBox::toggled, row.source, &QWidget::setEnabled);
    order << row.check << row.source;
  }
  // Pairs the Create box with the note below the panel, the pair StartCreateTime hands its
  // arguments to.
  createRow_ = {rows_[0].check, MakeCreateNote(this, 9, 120, 165, 34)};
  const OkCancel buttons = MakeOkCancel(this, 174, 124);
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  order << buttons.ok << buttons.cancel;
  // Links each widget to the next, so Tab runs through the rows, then OK, then Cancel.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  FitToContents(this);
}

PerKind<bool> CopyOtherTimeDialog::GetTakePart() const {
  return {rows_[0].check->isChecked(), rows_[1].check->isChecked(), rows_[2].check->isChecked()};
}

// Each row's list holds the two other kinds in kind order.
PerKind<TimeKind> CopyOtherTimeDialog::GetSources() const {
  // For example, the Access row at index 1 shows "Copy From File Write Time", so it yields
  // TimeKind::Write.
  return {rows_[0].source->currentIndex() == 0 ? TimeKind::Access : TimeKind::Write,
          rows_[1].source->currentIndex() == 0 ? TimeKind::Create : TimeKind::Write,
          rows_[2].source->currentIndex() == 0 ? TimeKind::Create : TimeKind::Access};
}

}  // namespace stampwright::gui
