// The report of an apply: the first line as it always was, a second line that tells written times
// from times that were already as wanted, a warning when entries failed, every failure to copy or
// save, and failed rows marked in the list until the next change.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <ctime>

#include "gui/app/main_window.h"
#include "gui/ui/apply_report_dialog.h"
#include "window_fixture.h"

using namespace stampwright;
using namespace stampwright::gui;
using namespace stampwright::gui::testing;

namespace {

// The column index whose hint and background are checked for the failed row and the written row.
constexpr int kWritePreview = 8;

// Icons are compared by their pixels at 16x16, since QIcon itself cannot be compared for equality.
QImage IconImage(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

QImage WarningImage() {
  return IconImage(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

}  // namespace

class TestApplyReport : public QObject {
  Q_OBJECT

 private slots:
  // A fixed zone, so the entered time text maps to the same file times on every machine.
  void initTestCase() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }

  // 24 files are added: a.txt, big.bin and f00 to f21. Then big.bin and f00 to f20 are removed,
  // which makes 22 failures and 2 successes, and 2/24 gives the 8.33% below.
  void failedEntriesAreReportedMarkedAndListedInFull() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/a.txt"), f.Path("tree/big.bin")};
    for (int i = 0; i < 22; ++i) {
      const QString name = QStringLiteral("tree/f%1").arg(i, 2, 10, QLatin1Char('0'));
      WriteFile(f.dir.filePath(name), 1);
      f.files << f.dir.filePath(name);
    }
    w.AddFiles();
    // Only the write time takes part, and the change is prepared before the files are removed.
    // That way the entries are listed, and the failures come from the apply itself.
    w.Controller().SimpleChange({false, false, true}, {"", "", "3/2/2024 11:00:00 AM"});
    QFile::remove(f.Path("tree/big.bin"));
    for (int i = 0; i < 21; ++i)
      QFile::remove(f.dir.filePath(QStringLiteral("tree/f%1").arg(i, 2, 10, QLatin1Char('0'))));

    w.Button(QStringLiteral("btnApply"))->click();
    QCOMPARE(f.reports.size(), 1);
    const ApplyReportView& report = f.reports[0];
    const QStringList lines = report.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0),
             QStringLiteral("total file: 24; success changed file: 2;success rate: 8.33%"));
    QCOMPARE(lines.value(1),
             QStringLiteral("times written to 2 entries; 0 entries already had those times"));
    QCOMPARE(lines.value(2),
             f.Path("tree/big.bin") + QStringLiteral(": No such file or directory"));
    // The report text lists 20 failures and then counts the rest as "and 2 more". The failures
    // list still holds all 22.
    QCOMPARE(lines.last(), QStringLiteral("and 2 more"));
    QVERIFY(report.warning);
    QCOMPARE(report.failures.size(), 22);
    QCOMPARE(report.failures.last(),
             f.Path("tree/f20") + QStringLiteral(": No such file or directory"));

    // The failed row keeps its highlight, says why in every cell's hint and shows a warning icon;
    // a written row does not.
    const QAbstractItemModel& m = w.Model();
    // Row 1 is big.bin, as the hint after the next change shows.
    for (int column : {0, 1, kWritePreview}) {
      QCOMPARE(m.index(1, column).data(Qt::ToolTipRole).toString(),
               QStringLiteral("Not written: No such file or directory"));
    }
    QCOMPARE(m.index(1, kWritePreview).data(Qt::BackgroundRole).value<QColor>(),
             QApplication::palette().color(QPalette::Highlight));
    QCOMPARE(IconImage(m.index(1, 0).data(Qt::DecorationRole).value<QIcon>()), WarningImage());
    QCOMPARE(m.index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("a.txt"));
    QVERIFY(IconImage(m.index(0, 0).data(Qt::DecorationRole).value<QIcon>()) != WarningImage());
    QVERIFY(!m.index(0, kWritePreview).data(Qt::BackgroundRole).isValid() ||
            m.index(0, kWritePreview).data(Qt::BackgroundRole).value<QColor>() !=
                QApplication::palette().color(QPalette::Highlight));

    // A run where nothing fails: no warning, and the entries whose times were already as wanted
    // are told apart.
    w.Controller().SimpleChange({false, false, true}, {"", "", "3/2/2024 11:00:00 AM"});
    // The next change clears the failure mark, and row 1's hint is back to the plain file name.
    QCOMPARE(m.index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("big.bin"));
    // Only the two files still on disk are checked. The first apply already gave them these times,
    // so this apply writes nothing and counts both as already set.
    w.GetCatalogue().Walk([](CatalogueNode& n) {
      n.checked = n.entry.FileName() == "a.txt" || n.entry.FileName() == "f21";
    });
    w.Button(QStringLiteral("btnApply"))->click();
    QCOMPARE(f.reports.size(), 2);
    QCOMPARE(f.reports[1].text,
             QStringLiteral("total file: 2; success changed file: 2;success rate: 100.00%\n"
                            "times written to 0 entries; 2 entries already had those times"));
    QVERIFY(!f.reports[1].warning);
    QVERIFY(f.reports[1].failures.isEmpty());
  }

  // The dialog is built directly from a view with 25 failures, more than a report text would list.
  void theReportDialogCopiesAndSavesEveryFailure() {
    QTemporaryDir dir(QStringLiteral("/tmp/stampwright-gui-report-XXXXXX"));
    ApplyReportView view;
    view.text = QStringLiteral("total file: 30; success changed file: 5;success rate: 16.67%");
    for (int i = 0; i < 25; ++i) view.failures << QStringLiteral("/x/%1: Permission denied").arg(i);
    view.warning = true;
    ApplyReportDialog report(view);
    QStringList told;
    // The sink takes the place of a message box, so the test can count what the user would be
    // told.
    report.SetMessageSink([&](QWidget*, const QString& text) { told << text; });
    report.show();
    QVERIFY(report.ShowsWarning());
    QCOMPARE(report.Text(), view.text);
    QVERIFY(report.CopyButton()->isVisible() && report.SaveButton()->isVisible());

    report.CopyButton()->click();
    const QString copied = QGuiApplication::clipboard()->text();
    // Each of the 25 failures ends in a newline, so the copy holds every failure with none cut
    // off.
    QCOMPARE(copied.count(QLatin1Char('\n')), 25);
    QVERIFY(copied.startsWith(QStringLiteral("/x/0: Permission denied\n")));
    QVERIFY(copied.endsWith(QStringLiteral("/x/24: Permission denied\n")));

    const QString saved = dir.filePath(QStringLiteral("failures.txt"));
    report.SetFileChooser([&](QWidget*) { return saved; });
    // The chooser returns a fixed path in place of a file dialog. The saved bytes must equal the
    // clipboard text, and a successful save tells the user nothing.
    report.SaveButton()->click();
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), copied);
    QVERIFY(told.isEmpty());

    // A file that cannot be written is told; a cancelled choice does nothing.
    report.SetFileChooser([&](QWidget*) { return dir.filePath(QStringLiteral("no/such/f.txt")); });
    // The folder does not exist, so the save fails and exactly one message names the path.
    report.SaveButton()->click();
    QCOMPARE(told.size(), 1);
    QVERIFY(told[0].contains(QStringLiteral("no/such/f.txt")));
    // An empty path stands for a cancelled choice: nothing is written and nothing is told.
    report.SetFileChooser([](QWidget*) { return QString(); });
    report.SaveButton()->click();
    QCOMPARE(told.size(), 1);

    // Nothing failed: an information icon and no buttons for failures.
    ApplyReportView fine;
    fine.text = QStringLiteral("total file: 1; success changed file: 1;success rate: 100.00%");
    ApplyReportDialog good(fine);
    good.show();
    QVERIFY(!good.ShowsWarning());
    QVERIFY(!good.CopyButton()->isVisible() && !good.SaveButton()->isVisible());
    // The two dialogs' icons are compared by pixels, so the good run must show an icon that
    // differs from the warning one.
    const QImage shown = good.findChild<QLabel*>(QStringLiteral("ReportIcon"))->pixmap().toImage();
    const QImage warning =
        report.findChild<QLabel*>(QStringLiteral("ReportIcon"))->pixmap().toImage();
    QVERIFY(shown != warning);
  }
};

QTEST_MAIN(TestApplyReport)
#include "tst_apply_report.moc"
