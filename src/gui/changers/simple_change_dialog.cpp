/*
 * Builds the simple-change dialog: three rows, one per time kind, each with a check box, a date
 * picker and a time picker. The pickers use display patterns taken from the regional settings.
 * Each showing resets every picker to the current moment. GetTexts turns each row's chosen date
 * and time into text through the caller's DateTimeTextMaker, and GetTakePart reports the check
 * boxes.
 */
#include "gui/changers/simple_change_dialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QPushButton>
#include <QTimeEdit>

#include "gui/ui/dialog_parts.h"
#include "gui/ui/fit_contents.h"
#include "gui/ui/picker_patterns.h"

namespace stampwright::gui {

namespace {
const char* const kCaptions[3] = {"File Create Time:", "File Access Time:", "File Write Time:"};
const char* const kNames[3] = {"Create", "Access", "Write"};
}  // namespace

SimpleChangeDialog::SimpleChangeDialog(const RegionalSettings& settings, DateTimeTextMaker makeText,
                                       QWidget* parent)
    : QDialog(parent), makeText_(std::move(makeText)) {
  setObjectName(QStringLiteral("TfmSimpleChanger"));
  MakeFixedDialog(this, QStringLiteral("Simple change file date"), 385, 160);
  QFrame* panel = MakeBevelPanel(this, 10, 14, 365, 105);

  const QString datePattern = DatePickerPattern(settings);
  const QString timePattern = TimePickerPattern(settings);
  for (int i = 0; i < 3; ++i) {
    // The rows sit at y = 12, 44 and 76 inside the panel.
    const int top = 12 + 32 * i;
    Row& row = rows_[i];
    row.check = new QCheckBox(QString::fromLatin1(kCaptions[i]), panel);
    row.check->setObjectName(QStringLiteral("cb%1").arg(QLatin1String(kNames[i])));
    row.check->setGeometry(12, top, 140, 21);
    row.date = new QDateEdit(panel);
    row.date->setObjectName(QStringLiteral("dtp%1Date").arg(QLatin1String(kNames[i])));
    row.date->setDisplayFormat(datePattern);
    // Dates are kept between year 1 and year 9999.
    row.date->setMinimumDate(QDate(1, 1, 1));
    row.date->setMaximumDate(QDate(9999, 12, 31));
    row.date->setCalendarPopup(true);
    row.date->setGeometry(156, top - 2, 100, 24);
    row.time = new QTimeEdit(panel);
    row.time->setObjectName(QStringLiteral("dtp%1Time").arg(QLatin1String(kNames[i])));
    row.time->setDisplayFormat(timePattern);
    row.time->setGeometry(262, top - 2, 92, 24);
    // Only File Create Time starts unchecked, with its pickers disabled to match. StartCreateTime
    // can change the check afterwards.
    const bool checked = i != 0;
    row.check->setChecked(checked);
    row.date->setEnabled(checked);
    row.time->setEnabled(checked);
    // The lambda captures a copy of the row's widget pointers and keeps both pickers enabled only
    // while the row's check box is checked.
    connect(row.check, &QCheckBox::toggled, this, [row](bool on) {
      row.date->setEnabled(on);
      row.time->setEnabled(on);
    });
  }
  // Pairs the Create check box with its note, so that StartCreateTime can set both together.
  createRow_ = {rows_[0].check, MakeCreateNote(this, 10, 122, 200, 34)};
  const OkCancel buttons = MakeOkCancel(this, 217, 127);
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

  // Tab order: the check boxes, the pickers row by row (date before time), OK and Cancel.
  QWidget* order[] = {rows_[0].check, rows_[1].check, rows_[2].check, rows_[0].date,
                      rows_[0].time,  rows_[1].date,  rows_[1].time,  rows_[2].date,
                      rows_[2].time,  buttons.ok,     buttons.cancel};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  FitToContents(this);
}

// Setting the pickers on every show means values chosen during an earlier showing do not carry
// over. All three rows get the same date and time.
void SimpleChangeDialog::showEvent(QShowEvent* event) {
  const QDateTime now = QDateTime::currentDateTime();
  for (Row& row : rows_) {
    row.date->setDate(now.date());
    row.time->setTime(now.time());
  }
  QDialog::showEvent(event);
}

PerKind<bool> SimpleChangeDialog::GetTakePart() const {
  return {rows_[0].check->isChecked(), rows_[1].check->isChecked(), rows_[2].check->isChecked()};
}

// Copies the picker values field by field into a LocalDateTime. The time is taken to whole
// seconds, and any milliseconds in the QTime are not passed on.
std::string SimpleChangeDialog::RowText(int row) const {
  const QDate d = rows_[row].date->date();
  const QTime t = rows_[row].time->time();
  LocalDateTime local;
  local.year = d.year();
  local.month = d.month();
  local.day = d.day();
  local.hour = t.hour();
  local.minute = t.minute();
  local.second = t.second();
  return makeText_(local);
}

}  // namespace stampwright::gui
