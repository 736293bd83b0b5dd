// Creation times through the window: the Create row of every change dialog starts by the file
// systems of the checked entries and says which; an apply writes NTFS creation times (checked on
// disk through ntfs-3g's attribute), names the file system of the entries it cannot write, and
// undo sets the creation time back.

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include "core/catalogue/creation_time_reach.h"
#include "gui/app/main_window.h"
#include "gui/changers/copy_other_time_dialog.h"
#include "gui/changers/copy_related_dialog.h"
#include "gui/changers/shift_times_dialog.h"
#include "gui/changers/simple_change_dialog.h"
#include "support/mounted_image.h"

using namespace stampwright;
using namespace stampwright::gui;

namespace {

// 2021-03-04 05:06:07.1234567 UTC.
const std::int64_t kBirthTicks = testing::NtTicks(1'614'834'367, 1'234'567);

// a.txt on a mounted NTFS image and b.txt in a temporary folder (whose file system takes no
// creation times), both in the list of a window whose questions the test answers.
struct Fixture {
  testing::MountedImage ntfs{testing::MountedImage::Kind::Ntfs};
  QTemporaryDir dir{QStringLiteral("/tmp/stampwright-gui-crtime-XXXXXX")};
  QStringList messages;
  std::function<int(QDialog&)> onDialog = [](QDialog&) { return int(QDialog::Rejected); };
  std::unique_ptr<MainWindow> window;
  QString a, b;
  std::string otherFileSystem;  // the name of the temporary folder's file system

  bool Open() {
    if (!ntfs.SkipReason().empty()) return false;
    a = QString::fromStdString(ntfs.File("a.txt", "a"));
    b = dir.filePath(QStringLiteral("b.txt"));
    QFile f(b);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(b));
    f.close();
    testing::SetNtfsCreationTicks(a.toStdString(), kBirthTicks);
    std::string reason;
    otherFileSystem = platform::RealFileSystem().KindOf(b.toStdString(), reason)->name;

    MainWindow::Options options;
    options.configFile = dir.filePath(QStringLiteral("StampwrightConfig.xml")).toStdString();
    options.settings = RegionalSettings::EnglishUnitedStates();
    options.journalFile = dir.filePath(QStringLiteral("last-apply.journal")).toStdString();
    window = std::make_unique<MainWindow>(options);
    window->Ask().chooseFiles = [this](QWidget*, const QString&) { return QStringList{a, b}; };
    window->Ask().runDialog = [this](QDialog& d) { return onDialog(d); };
    window->Ask().showMessage = [this](QWidget*, const QString& text) { messages << text; };
    window->Ask().confirm = [](QWidget*, const QString&) { return true; };  // undo asks first
    window->Ask().showReport = [this](QWidget*, const ApplyReportView& report) {
      messages << report.text;
    };
    window->show();
    window->AddFiles();
    return true;
  }
};

// What a dialog's Create row showed when it opened.
struct CreateRowSeen {
  bool checked = false;
  QString note;
};

}  // namespace

class TestCreationTimes : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    static QTemporaryDir home(QStringLiteral("/tmp/stampwright-gui-home-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  }

  void createRowsStartByTheCheckedEntriesFileSystems() {
    Fixture f;
    if (!f.Open()) QSKIP(qPrintable(QStringLiteral("SKIPPED: ") + f.ntfs.SkipReason().c_str()));
    MainWindow& w = *f.window;
    CreateRowSeen seen;
    f.onDialog = [&](QDialog& d) {
      d.show();
      const QLabel* note = d.findChild<QLabel*>(QStringLiteral("CreateTimeNote"));
      const QCheckBox* create = d.findChild<QCheckBox*>(QStringLiteral("cbCreate"));
      seen = {create != nullptr && create->isChecked(),
              note != nullptr && note->isVisible() ? note->text() : QString()};
      return int(QDialog::Rejected);
    };
    const std::function<void()> commands[] = {[&] { w.SimpleChange(); }, [&] { w.ShiftTimes(); },
                                              [&] { w.CopyOtherTime(); }, [&] { w.CopyRelated(); }};

    const QString both = QStringLiteral(
                             "File Create Time can be set on ntfs (1 of 2 checked entries), not "
                             "on %1.")
                             .arg(QString::fromStdString(f.otherFileSystem));
    const QString none = QStringLiteral(
                             "File Create Time cannot be set on %1, so it starts "
                             "unchecked.")
                             .arg(QString::fromStdString(f.otherFileSystem));
    for (const auto& command : commands) {
      w.GetCatalogue().TopLevel()[0]->checked = true;
      command();
      QVERIFY(seen.checked);
      QCOMPARE(seen.note, both);

      w.GetCatalogue().TopLevel()[0]->checked = false;  // only b.txt stays checked
      command();
      QVERIFY(!seen.checked);
      QCOMPARE(seen.note, none);
    }
  }

  void applyWritesNtfsCreationTimesAndUndoSetsThemBack() {
    Fixture f;
    if (!f.Open()) QSKIP(qPrintable(QStringLiteral("SKIPPED: ") + f.ntfs.SkipReason().c_str()));
    MainWindow& w = *f.window;
    f.onDialog = [](QDialog& d) {
      auto& simple = dynamic_cast<SimpleChangeDialog&>(d);
      d.show();
      simple.CheckBox(1)->setChecked(false);
      simple.CheckBox(2)->setChecked(false);
      simple.DatePicker(0)->setDate(QDate(2020, 5, 17));
      simple.TimePicker(0)->setTime(QTime(13, 14, 15));
      return int(QDialog::Accepted);
    };
    w.SimpleChange();  // Create starts checked: a.txt can take it
    w.Button(QStringLiteral("btnApply"))->click();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages[0].startsWith(QStringLiteral("total file: 2; success changed file: 1;")),
             qPrintable(f.messages[0]));
    QVERIFY2(f.messages[0].contains(f.b + QStringLiteral(": creation time cannot be set on ") +
                                    QString::fromStdString(f.otherFileSystem)),
             qPrintable(f.messages[0]));
    // 2020-05-17 13:14:15 CEST.
    QCOMPARE(testing::NtfsCreationTicks(f.a.toStdString()),
             std::optional<std::int64_t>(testing::NtTicks(1'589'714'055)));

    f.messages.clear();
    w.UndoLastApply();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages[0].startsWith(QStringLiteral("total file: 1; success changed file: 1;")),
             qPrintable(f.messages[0]));
    QCOMPARE(testing::NtfsCreationTicks(f.a.toStdString()),
             std::optional<std::int64_t>(kBirthTicks));
    // The list shows the creation time written back: 06:06:07 in Berlin.
    QCOMPARE(w.GetCatalogue().TopLevel()[0]->entry.CurrentTime(TimeKind::Create),
             std::string("3/4/2021 6:06:07 AM"));
  }
};

QTEST_MAIN(TestCreationTimes)
#include "tst_creation_times.moc"
