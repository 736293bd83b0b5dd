#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include "gui/changers/copy_other_time_dialog.h"
#include "gui/changers/copy_related_dialog.h"
#include "gui/changers/from_file_date_dialog.h"
#include "gui/changers/piece_field.h"
#include "gui/changers/shift_times_dialog.h"
#include "gui/changers/simple_change_dialog.h"

using namespace stampwright;
using namespace stampwright::gui;

namespace {

// A stand-in for the core's text maker, so the test sees exactly which fields the row hands on.
std::string Fields(const LocalDateTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

QPushButton* Button(QWidget& w, const char* name) {
  return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace

class TestChangeDialogs : public QObject {
  Q_OBJECT

 private slots:
  void simpleChangerRowsStatesAndTexts() {
    SimpleChangeDialog d(RegionalSettings::EnglishUnitedStates(), &Fields);
    QCOMPARE(d.windowTitle(), QStringLiteral("Simple change file date"));
    d.show();
    // Today's date and the current time in every row; the Create row starts unchecked until the
    // window says that a checked entry can take a creation time.
    QCOMPARE(d.DatePicker(2)->date(), QDate::currentDate());
    QVERIFY(!d.GetTakePart()[TimeKind::Create]);
    QVERIFY(!d.DatePicker(0)->isEnabled());
    QVERIFY(d.GetTakePart()[TimeKind::Access] && d.GetTakePart()[TimeKind::Write]);
    QVERIFY(d.findChild<QLabel*>(QStringLiteral("CreateTimeNote"))->isVisible());
    QCOMPARE(d.DatePicker(1)->displayFormat(), QStringLiteral("M'/'d'/'yyyy"));

    d.CheckBox(0)->click();  // the user may still check it
    QVERIFY(d.GetTakePart()[TimeKind::Create] && d.DatePicker(0)->isEnabled() &&
            d.TimePicker(0)->isEnabled());
    d.CheckBox(2)->click();
    QVERIFY(!d.TimePicker(2)->isEnabled());

    d.DatePicker(1)->setDate(QDate(2024, 2, 29));
    d.TimePicker(1)->setTime(QTime(0, 0, 0, 750));  // midnight goes on; fractions do not
    QCOMPARE(d.GetTexts()[TimeKind::Access], std::string("2024-02-29 00:00:00"));

    Button(d, "BitBtn1")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }

  void simpleChangerCancel() {
    SimpleChangeDialog d(RegionalSettings::German(), &Fields);
    d.show();
    QCOMPARE(d.TimePicker(0)->displayFormat(), QStringLiteral("HH':'mm':'ss"));
    Button(d, "BitBtn2")->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
  }

  void pieceChangerFieldsSignsAndPiecesTexts() {
    ShiftTimesDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Piece change file date"));
    QVERIFY(!d.GetTakePart()[TimeKind::Create] && d.GetTakePart()[TimeKind::Access] &&
            d.GetTakePart()[TimeKind::Write]);
    QCOMPARE(d.GetShifts()[TimeKind::Write].pieces, std::string("0,0,0,0,0,0"));
    QVERIFY(d.GetShifts()[TimeKind::Access].plus);
    QVERIFY(!d.SignBox(0)->isEnabled() && !d.Field(0, 3)->Edit()->isEnabled());

    // Typed values are taken as typed, within two characters; up-down keeps its limits.
    struct Case {
      int piece;
      QString typed;
      int steps;
      QString expected;
    } cases[] = {
        {3, "99", 0, "99"},   // 99 hours although the up-down stops at 23
        {2, "-5", 0, "-5"},   // negative
        {0, "123", 0, "12"},  // two characters at most
        {1, "11", 1, "11"},   // months stop at 11
        {4, "0", -1, "0"},    // never below 0
        {5, "x", 1, "1"},     // a text that is no number steps from 0
        {3, "30", 1, "23"},   // a typed value past the limit comes back to it
    };
    for (const Case& c : cases) {
      PieceField* f = d.Field(1, c.piece);
      f->Edit()->clear();
      QTest::keyClicks(f->Edit(), c.typed);
      if (c.steps != 0) f->StepBy(c.steps);
      QCOMPARE(f->Text(), c.expected);
    }
    QCOMPARE(d.GetShifts()[TimeKind::Access].pieces, std::string("12,11,-5,23,0,1"));
    d.SignBox(1)->setCurrentIndex(1);
    QVERIFY(!d.GetShifts()[TimeKind::Access].plus);

    d.CheckBox(1)->click();
    QVERIFY(!d.SignBox(1)->isEnabled() && !d.Field(1, 0)->Edit()->isEnabled());

    // A note says which amounts are elapsed time and which keep the clock time.
    d.show();
    const QLabel* units = d.findChild<QLabel*>(QStringLiteral("ShiftUnitsNote"));
    QVERIFY(units != nullptr && units->isVisible());
    QVERIFY(units->text().contains(QStringLiteral("Hours, minutes and seconds are elapsed time")));
    QVERIFY(units->text().contains(QStringLiteral("days, months and years keep the clock time")));
  }

  // A bad amount keeps the dialog open with the checker's message; a good one lets it close.
  void pieceChangerOkRunsTheCheck() {
    ShiftTimesDialog d;
    QStringList shown;
    d.SetMessageSink([&](QWidget*, const QString& text) { shown << text; });
    d.SetAcceptCheck([](const ShiftTimesDialog& dialog) {
      return dialog.GetShifts()[TimeKind::Write].pieces == "0,0,0,0,0,0"
                 ? QString()
                 : QStringLiteral("Write time: bad");
    });
    d.Field(2, 0)->SetText(QStringLiteral("x"));
    d.show();
    Button(d, "BitBtn1")->click();
    QVERIFY(d.isVisible());
    QCOMPARE(shown, QStringList{QStringLiteral("Write time: bad")});
    d.Field(2, 0)->SetText(QStringLiteral("0"));
    Button(d, "BitBtn1")->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));

    ShiftTimesDialog cancelled;
    cancelled.show();
    Button(cancelled, "BitBtn2")->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
  }

  void propChangerSourcesAreTimeKindNumbers() {
    CopyOtherTimeDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Copy file date from other Property"));
    QVERIFY(!d.GetTakePart()[TimeKind::Create] && d.GetTakePart()[TimeKind::Access] &&
            d.GetTakePart()[TimeKind::Write]);
    QVERIFY(!d.SourceBox(0)->isEnabled());
    // Item 0 and item 1 of each row: the two other kinds, in kind order.
    QVERIFY((d.GetSources() ==
             PerKind<TimeKind>{TimeKind::Access, TimeKind::Create, TimeKind::Create}));
    for (int row = 0; row < 3; ++row) d.SourceBox(row)->setCurrentIndex(1);
    QVERIFY(
        (d.GetSources() == PerKind<TimeKind>{TimeKind::Write, TimeKind::Write, TimeKind::Access}));
    QCOMPARE(d.SourceBox(2)->itemText(1), QStringLiteral("Copy From File Access Time"));
    d.CheckBox(0)->click();
    QVERIFY(d.SourceBox(0)->isEnabled());

    d.show();
    Button(d, "BitBtn1")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    CopyOtherTimeDialog cancelled;
    cancelled.show();
    Button(cancelled, "BitBtn2")->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
  }

  void fileChangerNeedsAFolder() {
    CopyRelatedDialog d;
    QStringList shown;
    QStringList offered;
    QString next = QStringLiteral("  /data/src \t");
    d.SetMessageSink([&](QWidget*, const QString& text) { shown << text; });
    d.SetFolderChooser([&](QWidget*) {
      offered << QStringLiteral("asked");
      return next;
    });
    QCOMPARE(d.windowTitle(),
             QStringLiteral("Copy file date from another file with the same name"));
    QVERIFY(d.FolderBox()->isReadOnly());
    QVERIFY(!d.GetTakePart()[TimeKind::Create] && d.GetTakePart()[TimeKind::Access] &&
            d.GetTakePart()[TimeKind::Write]);
    d.show();

    Button(d, "BitBtn1")->click();
    QVERIFY(d.isVisible());
    QCOMPARE(shown, QStringList{QStringLiteral("Please select folder first.")});

    d.OpenFolderButton()->click();
    QCOMPARE(d.GetFolder(), std::string("/data/src"));
    next.clear();  // cancelled: the box keeps its text
    d.OpenFolderButton()->click();
    QCOMPARE(d.GetFolder(), std::string("/data/src"));
    QCOMPARE(offered.size(), 2);

    Button(d, "BitBtn1")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(shown.size(), 1);

    CopyRelatedDialog cancelled;
    cancelled.show();
    Button(cancelled, "BitBtn2")->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
  }

  // The date dialog starts with access and write, every source in the order photo, video,
  // name, no pattern and this computer's zone; the order moves with Up and Down, a source can be
  // left out, and OK stays open with a message for a pattern it cannot use or no source at all.
  void dateFromFileDialogHandsOverKindsSourcesPatternAndZone() {
    FromFileDateDialog d;
    QStringList shown;
    d.SetMessageSink([&](QWidget*, const QString& text) { shown << text; });
    QCOMPARE(d.GetTakePart(), (PerKind<bool>{false, true, true}));
    const ContentDateOptions start = d.GetOptions();
    QCOMPARE(start.order,
             (std::vector<DateSource>{DateSource::Photo, DateSource::Video, DateSource::Name}));
    QVERIFY(!start.namePattern);
    QVERIFY(!start.zone.offsetSeconds);
    d.show();

    // Name to the top, video left out, Up at the top and Down at the bottom do nothing.
    d.SourceList()->setCurrentRow(2);
    d.UpButton()->click();
    d.UpButton()->click();
    d.UpButton()->click();
    QCOMPARE(d.SourceList()->currentRow(), 0);
    d.SourceList()->setCurrentRow(2);
    d.DownButton()->click();
    d.SourceList()->item(2)->setCheckState(Qt::Unchecked);
    d.CheckBox(0)->setChecked(true);
    d.CheckBox(1)->setChecked(false);
    d.ZoneBox()->setCurrentIndex(d.ZoneBox()->findText(QStringLiteral("UTC+05:30")));

    d.PatternBox()->setText(QStringLiteral("%Y-%m"));
    Button(d, "BitBtn1")->click();
    QVERIFY(d.isVisible());
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].contains(QStringLiteral("needs %Y, %m and %d")));

    d.PatternBox()->setText(QStringLiteral("Trip %d.%m.%Y"));
    for (int i = 0; i < d.SourceList()->count(); ++i)
      d.SourceList()->item(i)->setCheckState(Qt::Unchecked);
    Button(d, "BitBtn1")->click();
    QVERIFY(d.isVisible());
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[1].contains(QStringLiteral("at least one place")));

    d.SourceList()->item(0)->setCheckState(Qt::Checked);
    d.SourceList()->item(1)->setCheckState(Qt::Checked);
    Button(d, "BitBtn1")->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.GetTakePart(), (PerKind<bool>{true, false, true}));
    const ContentDateOptions chosen = d.GetOptions();
    QCOMPARE(chosen.order, (std::vector<DateSource>{DateSource::Name, DateSource::Photo}));
    QVERIFY(chosen.namePattern);
    QCOMPARE(chosen.namePattern->Text(), std::string("Trip %d.%m.%Y"));
    QCOMPARE(chosen.zone.offsetSeconds, std::optional<std::int32_t>(5 * 3600 + 30 * 60));
    QCOMPARE(shown.size(), 2);
  }

  // After choosing a folder with the mouse or the keyboard, Enter presses OK; it does not open
  // the folder dialog again.
  void enterAfterChoosingAFolderPressesOk() {
    for (const bool byKeyboard : {false, true}) {
      CopyRelatedDialog d;
      int asked = 0;
      d.SetFolderChooser([&](QWidget*) {
        ++asked;
        return QStringLiteral("/data/src");
      });
      d.show();
      d.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&d));
      if (byKeyboard) {
        d.OpenFolderButton()->setFocus();
        QTest::keyClick(d.OpenFolderButton(), Qt::Key_Space);
      } else {
        QTest::mouseClick(d.OpenFolderButton(), Qt::LeftButton);
      }
      QCOMPARE(asked, 1);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QCOMPARE(asked, 1);
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QVERIFY(!d.isVisible());
    }
  }
};

QTEST_MAIN(TestChangeDialogs)
#include "tst_change_dialogs.moc"
