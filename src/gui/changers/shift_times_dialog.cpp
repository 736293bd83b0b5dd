/*
 * Builds the piece-change dialog: three rows, one per time kind, each with a check box, a
 * plus/minus box and six PieceFields from years down to seconds. A row's check box enables or
 * disables the rest of that row. When OK is pressed, accept runs the optional check and either
 * closes the dialog or shows the problem through the message sink. The getters in the header read
 * each row back as its checked state, its direction and a comma-joined pieces text.
 */
#include "gui/changers/shift_times_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/changers/piece_field.h"

#include "gui/ui/fit_contents.h"

namespace stampwright::gui {

namespace {
const QString kShiftUnitsNote = QStringLiteral(
    "Hours, minutes and seconds are elapsed time; days, months and years keep the clock time.");
const char* const kCaptions[3] = {"File Create Time:", "File Access Time:", "File Write Time:"};
const char* const kNames[3] = {"Create", "Access", "Write"};
const char* const kUnits[6] = {"Years", "Months", "Days", "Hours", "Minutes", "Seconds"};
const char* const kFieldNames[6] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
// The highest value the arrow buttons reach for each unit, in the same order as kUnits. Typed text
// is not held to these limits.
constexpr int kUpperLimits[6] = {99, 11, 31, 23, 59, 59};
}  // namespace

ShiftTimesDialog::ShiftTimesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmPieceChanger"));
  MakeFixedDialog(this, QStringLiteral("Piece change file date"), 507, 209);
  QFrame* panel = MakeBevelPanel(this, 8, 12, 492, 139);

  QList<QWidget*> order;
  // The top edges of the three rows inside the panel, for Create, Access and Write.
  const int tops[3] = {23, 65, 108};
  for (int i = 0; i < 3; ++i) {
    Row& row = rows_[i];
    const int top = tops[i];
    row.check = new QCheckBox(QString::fromLatin1(kCaptions[i]), panel);
    row.check->setObjectName(QStringLiteral("cb%1").arg(QLatin1String(kNames[i])));
    row.check->setGeometry(8, top, 118, 21);
    row.sign = new QComboBox(panel);
    row.sign->setObjectName(QStringLiteral("Combo%1").arg(QLatin1String(kNames[i])));
    row.sign->addItems({QStringLiteral("+ plus"), QStringLiteral("- minus")});
    row.sign->setGeometry(128, top - 1, 66, 24);
    order << row.check << row.sign;
    for (int p = 0; p < 6; ++p) {
      // The six columns start at x = 200 and are 48 px apart, so the seconds field sits at 440.
      // Each unit label is placed 17 px above its field.
      const int left = 200 + p * 48;
      auto* label = new QLabel(QString::fromLatin1(kUnits[p]), panel);
      label->setGeometry(left, top - 17, 46, 15);
      auto* field = new PieceField(kUpperLimits[p], panel);
      field->setObjectName(
          QStringLiteral("led%1%2").arg(QLatin1String(kFieldNames[p]), QLatin1String(kNames[i])));
      field->move(left, top);
      row.fields[p] = field;
      order << field->Edit();
    }
    // Only File Create Time starts unchecked. StartCreateTime can change that after construction.
    const bool checked = i != 0;
    row.check->setChecked(checked);
    // The lambda captures a copy of the row, meaning its widget pointers. Calling it once here
    // sets the starting state, and the toggled connection keeps the row in step after that.
    auto setRowEnabled = [row](bool on) {
      row.sign->setEnabled(on);
      // The up-down buttons keep their state; only the fields follow the check box.
      for (PieceField* f : row.fields) f->Edit()->setEnabled(on);
    };
    setRowEnabled(checked);
    connect(row.check, &QCheckBox::toggled, this, setRowEnabled);
  }
  // Which amounts are elapsed time and which keep the clock time, as GNU date -d has them.
  auto* unitsNote = new QLabel(kShiftUnitsNote, this);
  unitsNote->setObjectName(QStringLiteral("ShiftUnitsNote"));
  unitsNote->setGeometry(8, 153, 492, 16);
  createRow_ = {rows_[0].check, MakeCreateNote(this, 8, 171, 250, 34)};
  const OkCancel buttons = MakeOkCancel(this, 342, 176);
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  order << buttons.ok << buttons.cancel;
  // Chains each widget to the next one in the list: a row's check box, its sign box and its six
  // edits, then the next row, and finally OK and Cancel.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  FitToContents(this);
}

// With no check set, OK always closes the dialog. A non-empty text from the check is passed to the
// message sink and the dialog stays open.
void ShiftTimesDialog::accept() {
  if (check_) {
    const QString problem = check_(*this);
    if (!problem.isEmpty()) {
      message_(this, problem);
      return;
    }
  }
  QDialog::accept();
}

bool ShiftTimesDialog::Checked(int row) const { return rows_[row].check->isChecked(); }

// Item 0 is "+ plus", so any other index counts as minus.
bool ShiftTimesDialog::Plus(int row) const { return rows_[row].sign->currentIndex() == 0; }

// The six texts are joined in order from years to seconds, exactly as typed. For example, one day
// and two hours gives "0,0,1,2,0,0".
std::string ShiftTimesDialog::Pieces(int row) const {
  QStringList texts;
  for (const PieceField* f : rows_[row].fields) texts << f->Text();
  return texts.join(QLatin1Char(',')).toStdString();
}

}  // namespace stampwright::gui
