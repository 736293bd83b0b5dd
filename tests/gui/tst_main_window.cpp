#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#include "gui/app/main_window.h"
#include "gui/changers/copy_other_time_dialog.h"
#include "gui/changers/copy_related_dialog.h"
#include "gui/changers/from_file_date_dialog.h"
#include "gui/changers/piece_field.h"
#include "gui/changers/shift_times_dialog.h"
#include "gui/changers/simple_change_dialog.h"
#include "gui/ui/links.h"
#include "gui/ui/wait_window.h"
#include "support/date_fixtures.h"
#include "url_catcher.h"
#include "window_fixture.h"

using namespace stampwright;
using namespace stampwright::gui;
using namespace stampwright::gui::testing;

namespace {

QPushButton* DialogButton(QDialog& d, const char* name) {
  return d.findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // Nothing of the tests may land in the user's configuration.
    static QTemporaryDir home(QStringLiteral("/tmp/stampwright-gui-home-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  }

  void startUpBuildsTheDefaultColumnsAndWritesTheConfiguration() {
    Fixture f;
    MainWindow& w = f.Open();
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvel Stampwright 3.0.8"));
    QFile config(f.configFile);
    QVERIFY(config.open(QIODevice::ReadOnly));
    QCOMPARE(config.size(), 1397);

    const QHeaderView* header = w.ListView()->header();
    QCOMPARE(header->count(), 11);
    QCOMPARE(w.Model().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Create Time Perview"));
    QCOMPARE(header->sectionSize(0), 172);
    QCOMPARE(header->sectionSize(2), 84);
    QVERIFY(header->isSectionHidden(9) && header->isSectionHidden(10));
    QVERIFY(!header->isSectionHidden(8));
    QVERIFY(w.Model().headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
            Qt::AlignRight);
    QVERIFY(f.messages.isEmpty());

    // The commands' captions and the menu.
    QCOMPARE(w.Button(QStringLiteral("btnOpenFolder"))->text(), QStringLiteral("A&dd Folder"));
    QCOMPARE(w.Button(QStringLiteral("btnFile"))->text(),
             QStringLiteral("Copy From Related Files"));
    QStringList menus;
    for (const QAction* a : w.menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{"&File", "Ed&it", "Chan&ge", "&View", "&Help"}));
    QCOMPARE(w.MenuAction(QStringLiteral("m1"))->text(), QStringLiteral("&About"));
    QCOMPARE(w.MenuAction(QStringLiteral("Help1"))->text(), QStringLiteral("&Contents"));
    QCOMPARE(w.MenuAction(QStringLiteral("UndoLastApply1"))->text(),
             QStringLiteral("&Undo Last Apply"));
    QVERIFY(w.CheckAllBox()->isChecked());
  }

  // Alt with the underlined letter runs the command.
  void accessKeys() {
    Fixture f;
    MainWindow& w = f.Open();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    int folderAsked = 0;
    int filesAsked = 0;
    w.Ask().chooseFolder = [&](QWidget*, const QString&) {
      ++folderAsked;
      return QString();
    };
    w.Ask().chooseFiles = [&](QWidget*, const QString&) {
      ++filesAsked;
      return QStringList();
    };
    // A key press clicks the button the way a mouse would, after a short press animation.
    QTest::keyClick(w.windowHandle(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(folderAsked, 1);
    QTest::keyClick(w.windowHandle(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(filesAsked, 1);
    QTest::keyClick(w.windowHandle(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(!w.isVisible());
  }

  void anUnreadableConfigurationIsToldOnceAndTheDefaultServes() {
    Fixture f;
    {
      QFile broken(f.configFile);
      QVERIFY(broken.open(QIODevice::WriteOnly));
      broken.write("<config><nodes>");
    }
    MainWindow& w = f.Open();
    QTRY_COMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].contains(f.configFile));
    QCOMPARE(w.ListView()->header()->count(), 11);
    w.close();
    QFile again(f.configFile);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("<config><nodes>"));  // left as it was
    QCOMPARE(f.messages.size(), 1);
  }

  // Well-formed files whose columns cannot be used, and a FIFO that no one writes: the window
  // opens at once with the default columns, says so once, and leaves the file as it was.
  void aConfigurationWithUnusableColumnsGivesTheDefaultColumns() {
    const QByteArray contents[] = {
        R"(<config><nodes><node Name="File Name" Visible="True" Index="0" Width="abc"/></nodes></config>)",
        "<config><nodes/></config>",
    };
    for (const QByteArray& content : contents) {
      Fixture f;
      {
        QFile file(f.configFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
      }
      MainWindow& w = f.Open();
      QCOMPARE(w.ListView()->header()->count(), 11);
      QCOMPARE(w.ListView()->header()->sectionSize(0), 172);
      QTRY_COMPARE(f.messages.size(), 1);
      QVERIFY2(f.messages[0].contains(f.configFile), qPrintable(f.messages[0]));
      w.close();
      QFile again(f.configFile);
      QVERIFY(again.open(QIODevice::ReadOnly));
      QCOMPARE(again.readAll(), content);
    }

    Fixture f;
    QVERIFY(mkfifo(QFile::encodeName(f.configFile).constData(), 0600) == 0);
    // A window that waited for a writer would never open; the watchdog then gives it one.
    std::atomic<bool> opened = false;
    std::atomic<bool> unblocked = false;
    std::thread watchdog([&] {
      for (int i = 0; i < 100 && !opened; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (opened) return;
      unblocked = true;
      const int writer = open(QFile::encodeName(f.configFile).constData(), O_WRONLY);
      if (writer >= 0) close(writer);
    });
    MainWindow& w = f.Open();
    opened = true;
    watchdog.join();
    QVERIFY2(!unblocked, "the window waited for a writer of the FIFO");
    QCOMPARE(w.ListView()->header()->count(), 11);
    QTRY_COMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages[0].contains(QStringLiteral("not a regular file")),
             qPrintable(f.messages[0]));
    w.close();
    QVERIFY(!QFileInfo(f.configFile).isFile());  // still the FIFO
  }

  // Files arrive at the end in the dialog's order, unsorted; a folder arrives with all it holds
  // and the whole list is sorted, folders first; previews start equal to the current times.
  void addingFilesAndAFolder() {
    Fixture f;
    MainWindow& w = f.Open();
    QAbstractItemModelTester tester(&w.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.files = {f.Path("tree/big.bin"), f.Path("tree/a.txt")};
    w.AddFiles();
    QCOMPARE(TopNames(w.Model()), (QStringList{"big.bin", "a.txt"}));
    const QAbstractItemModel& m = w.Model();
    for (int row = 0; row < 2; ++row) {
      QCOMPARE(m.index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
      QVERIFY(!Cell(m, row, 5).isEmpty());
      QCOMPARE(Cell(m, row, 6), Cell(m, row, 5));  // Access Time Perview = Access Time
      QCOMPARE(Cell(m, row, 8), Cell(m, row, 7));
    }
    QCOMPARE(Cell(m, 0, 2), QStringLiteral("4.88 KB"));
    QCOMPARE(Cell(m, 1, 1), f.Path("tree/a.txt"));

    f.folder = f.Path("tree/sub");
    w.AddFolder();
    QCOMPARE(TopNames(m), (QStringList{"sub", "a.txt", "big.bin"}));
    QCOMPARE(Cell(m, 0, 0, m.index(0, 0)), QStringLiteral("c.txt"));
    QVERIFY(w.ListView()->isExpanded(m.index(0, 0)));  // a folder read by "Add Folder" arrives open
    QVERIFY(!w.WaitForm().isVisible());

    // A cancelled folder dialog adds nothing but sorts all the same (descending now).
    w.ListView()->header()->sectionClicked(0);
    w.ListView()->header()->sectionClicked(0);
    f.folder.clear();
    WriteFile(f.Path("tree/new.bin"), 1);
    f.files = {f.Path("tree/new.bin")};
    w.AddFiles();
    QCOMPARE(TopNames(m), (QStringList{"sub", "big.bin", "a.txt", "new.bin"}));
    w.AddFolder();
    QCOMPARE(TopNames(m), (QStringList{"sub", "new.bin", "big.bin", "a.txt"}));
  }

  // A file or folder already in the list, at the top or below a listed folder, is not added
  // again, whether chosen, dropped twice in one drop, or read with its folder.
  void pathsAlreadyListedAreNotAddedAgain() {
    Fixture f;
    MainWindow& w = f.Open();
    const QAbstractItemModel& m = w.Model();
    f.folder = f.Path("tree");
    w.AddFolder();
    QCOMPARE(w.GetCatalogue().CountNodes(), std::size_t(5));
    w.AddFolder();
    f.files = {f.Path("tree/a.txt"), f.Path("tree/sub/c.txt")};
    w.AddFiles();
    w.AddDroppedPaths({f.Path("tree/sub"), f.Path("tree") + QStringLiteral("/")});
    QCOMPARE(TopNames(m), QStringList{"tree"});
    QCOMPARE(w.GetCatalogue().CountNodes(), std::size_t(5));

    WriteFile(f.Path("one.txt"), 1);
    w.AddDroppedPaths({f.Path("one.txt"), f.Path("one.txt")});
    QCOMPARE(TopNames(m), (QStringList{"tree", "one.txt"}));
  }

  // Cancel in the wait window while a folder is read adds nothing; the list is sorted all the same.
  void cancelWhileReadingAddsNothing() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/big.bin"), f.Path("tree/a.txt")};
    w.AddFiles();
    f.folder = f.Path("tree");
    QTimer::singleShot(0, &w, [&w] {
      QVERIFY(w.WaitForm().isVisible());
      QCOMPARE(w.WaitForm().WaitText(), QStringLiteral("Loading info.."));
      w.WaitForm().CancelButton()->click();
    });
    w.AddFolder();
    QCOMPARE(TopNames(w.Model()), (QStringList{"a.txt", "big.bin"}));
    QVERIFY(!w.WaitForm().isVisible());
    QVERIFY(f.messages.isEmpty());
  }

  // Sorting through the header: folders first in both directions, a click on another
  // column reverses the direction, the indicator follows.
  void headerClicksSort() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/big.bin"), f.Path("tree/a.txt"), f.Path("tree/sub")};
    w.AddFiles();
    QHeaderView* header = w.ListView()->header();
    QCOMPARE(header->sortIndicatorSection(), -1);

    const struct {
      int column;
      QStringList order;
      Qt::SortOrder indicator;
    } clicks[] = {
        {2, {"sub", "a.txt", "big.bin"}, Qt::AscendingOrder},
        {2, {"sub", "big.bin", "a.txt"}, Qt::DescendingOrder},
        {0, {"sub", "a.txt", "big.bin"}, Qt::AscendingOrder},
        {1, {"sub", "big.bin", "a.txt"}, Qt::DescendingOrder},
    };
    const auto clickAt = [header](int column, Qt::MouseButton button) {
      const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
      QTest::mouseClick(header->viewport(), button, Qt::NoModifier, at);
    };
    // Right and middle clicks change nothing.
    clickAt(2, Qt::RightButton);
    clickAt(2, Qt::MiddleButton);
    QCOMPARE(TopNames(w.Model()), (QStringList{"big.bin", "a.txt", "sub"}));
    QCOMPARE(header->sortIndicatorSection(), -1);
    for (const auto& click : clicks) {
      clickAt(click.column, Qt::LeftButton);
      QCOMPARE(TopNames(w.Model()), click.order);
      QCOMPARE(header->sortIndicatorSection(), click.column);
      QCOMPARE(header->sortIndicatorOrder(), click.indicator);
    }
  }

  void checkAllAndClear() {
    Fixture f;
    MainWindow& w = f.Open();
    QAbstractItemModelTester tester(&w.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.folder = f.Path("tree");
    w.AddFolder();
    CatalogueNode* inner = nullptr;
    w.GetCatalogue().Walk([&](CatalogueNode& n) {
      if (n.entry.FileName() == "c.txt") inner = &n;
    });
    QVERIFY(inner != nullptr);
    QVERIFY(!w.ListView()->isExpanded(w.Model().IndexOf(*inner->Parent())));

    w.CheckAllBox()->click();
    QVERIFY(!w.CheckAllBox()->isChecked());
    w.GetCatalogue().Walk([](const CatalogueNode& n) { QVERIFY(!n.checked); });

    // New entries still arrive checked and the box stays as it is.
    WriteFile(f.Path("single.txt"), 1);
    f.files = {f.Path("single.txt")};
    w.AddFiles();
    QCOMPARE(w.GetCatalogue().TopLevel().size(), std::size_t(2));
    QVERIFY(w.GetCatalogue().TopLevel().back()->checked);
    QVERIFY(!w.CheckAllBox()->isChecked());

    w.CheckAllBox()->click();
    QVERIFY(inner->checked);  // inside a collapsed folder too

    w.Button(QStringLiteral("SpeedButton1"))->click();
    QCOMPARE(w.Model().rowCount(), 0);
    QVERIFY(w.CheckAllBox()->isChecked());
    w.Button(QStringLiteral("SpeedButton1"))->click();  // an empty list: nothing happens
    QCOMPARE(w.Model().rowCount(), 0);
  }

  // A simple change of the Create time only: that preview column alone is highlighted.
  void simpleChangeOfCreateHighlightsOnlyItsPreview() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/a.txt"), f.Path("tree/big.bin")};
    w.AddFiles();
    w.GetCatalogue().TopLevel()[1]->checked = false;
    f.onDialog = [](QDialog& d) {
      auto& simple = dynamic_cast<SimpleChangeDialog&>(d);
      d.show();
      simple.CheckBox(0)->setChecked(true);
      simple.CheckBox(1)->setChecked(false);
      simple.CheckBox(2)->setChecked(false);
      simple.DatePicker(0)->setDate(QDate(2020, 5, 17));
      simple.TimePicker(0)->setTime(QTime(0, 0, 0));
      DialogButton(d, "BitBtn1")->click();
      return d.result();
    };
    w.SimpleChange();
    const QAbstractItemModel& m = w.Model();
    QCOMPARE(Cell(m, 0, 4), QStringLiteral("5/17/2020 12:00:00 AM"));
    QCOMPARE(m.index(0, 4).data(Qt::BackgroundRole).value<QColor>(),
             QApplication::palette().color(QPalette::Highlight));
    for (int column : {0, 6, 8})
      QCOMPARE(m.index(0, column).data(Qt::BackgroundRole).value<QColor>(),
               w.Model().CheckedRowColour());
    QVERIFY(!m.index(1, 4).data(Qt::BackgroundRole).isValid());  // unchecked and unchanged
    QCOMPARE(Cell(m, 1, 4), Cell(m, 1, 3));

    // Cancel changes nothing.
    f.onDialog = [](QDialog& d) {
      d.show();
      DialogButton(d, "BitBtn2")->click();
      return d.result();
    };
    w.SimpleChange();
    QCOMPARE(Cell(m, 0, 4), QStringLiteral("5/17/2020 12:00:00 AM"));
  }

  // A time picked in the hour that repeats when the clocks go back (Berlin, 27 October 2024) is
  // taken at its first pass, and the window says so.
  void aPickedTimeInTheRepeatedHourIsItsFirstPassAndTheWindowSaysSo() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/a.txt")};
    w.AddFiles();
    f.onDialog = [](QDialog& d) {
      auto& simple = dynamic_cast<SimpleChangeDialog&>(d);
      d.show();
      simple.CheckBox(1)->setChecked(false);
      simple.DatePicker(2)->setDate(QDate(2024, 10, 27));
      simple.TimePicker(2)->setTime(QTime(2, 30, 0));
      DialogButton(d, "BitBtn1")->click();
      return d.result();
    };
    w.SimpleChange();
    QCOMPARE(Cell(w.Model(), 0, 8), QStringLiteral("10/27/2024 2:30:00 AM"));
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages[0].contains(QStringLiteral("occurs twice")), qPrintable(f.messages[0]));
    QVERIFY(f.messages[0].contains(QStringLiteral("the first, at UTC+02:00, is taken")));
    w.Button(QStringLiteral("btnApply"))->click();
    QCOMPARE(f.messages.size(), 2);
    QVERIFY2(f.messages[1].startsWith(QStringLiteral("total file: 1; success changed file: 1;")),
             qPrintable(f.messages[1]));
    QCOMPARE(QFileInfo(f.Path("tree/a.txt")).lastModified().toSecsSinceEpoch(), 1729989000);
  }

  // The piece dialog stays open on a bad amount with a message naming the field; the copy dialog
  // hands over its sources; Cancel leaves everything as it was.
  void pieceAndCopyDialogsThroughTheWindow() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/a.txt")};
    w.AddFiles();
    const QAbstractItemModel& m = w.Model();
    const QString write = Cell(m, 0, 7);

    bool stayedOpen = false;
    f.onDialog = [&](QDialog& d) {
      auto& piece = dynamic_cast<ShiftTimesDialog&>(d);
      d.show();
      piece.Field(2, 3)->SetText(QStringLiteral("x"));
      DialogButton(d, "BitBtn1")->click();
      stayedOpen = d.isVisible();
      piece.Field(2, 3)->SetText(QStringLiteral("-5"));
      piece.SignBox(2)->setCurrentIndex(1);  // minus a negative amount: forward
      piece.CheckBox(1)->setChecked(false);
      DialogButton(d, "BitBtn1")->click();
      return d.result();
    };
    w.ShiftTimes();
    QVERIFY(stayedOpen);
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].contains(QStringLiteral("Hours")));
    QVERIFY(Cell(m, 0, 8) != write);
    QCOMPARE(Cell(m, 0, 6), Cell(m, 0, 5));

    f.onDialog = [](QDialog& d) {
      auto& prop = dynamic_cast<CopyOtherTimeDialog&>(d);
      prop.CheckBox(2)->setChecked(false);
      prop.SourceBox(1)->setCurrentIndex(1);  // Access from Write
      return int(QDialog::Accepted);
    };
    w.CopyOtherTime();
    QCOMPARE(Cell(m, 0, 6), write);

    f.onDialog = [](QDialog&) { return int(QDialog::Rejected); };
    const QString before = Cell(m, 0, 8);
    w.ShiftTimes();
    w.CopyOtherTime();
    w.CopyRelated();
    QCOMPARE(Cell(m, 0, 8), before);
  }

  // Related files: refuses OK without a folder, copies from the same-named file and shows the two
  // copy-from columns.
  void relatedFilesThroughTheWindow() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/a.txt")};
    w.AddFiles();
    QDir(f.dir.path()).mkpath(QStringLiteral("other"));
    WriteFile(f.Path("other/a.txt"), 1);
    f.folder = f.Path("other");
    bool refused = false;
    f.onDialog = [&](QDialog& d) {
      d.show();
      DialogButton(d, "BitBtn1")->click();
      refused = d.isVisible();
      d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
      DialogButton(d, "BitBtn1")->click();
      return d.result();
    };
    w.CopyRelated();
    QVERIFY(refused);
    QCOMPARE(f.messages, QStringList{QStringLiteral("Please select folder first.")});
    QCOMPARE(Cell(w.Model(), 0, 10), f.Path("other/a.txt"));
    QVERIFY(!w.ListView()->header()->isSectionHidden(9));
    QVERIFY(!w.ListView()->header()->isSectionHidden(10));
    QVERIFY(w.ListView()->header()->sectionSize(10) > 0);
  }

  void dropOnTheListAddsAFolder() {
    Fixture f;
    MainWindow& w = f.Open();
    QAbstractItemModelTester tester(&w.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(f.Path("tree")), QUrl::fromLocalFile(f.Path("tree/a.txt")),
                  QUrl::fromLocalFile(f.Path("tree/missing"))});
    QWidget* target = w.ListView()->viewport();
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    // The folder with all it holds, then the file; the missing path adds nothing; not sorted.
    QTRY_COMPARE(TopNames(w.Model()), (QStringList{"tree", "a.txt"}));
    QCOMPARE(w.Model().rowCount(w.Model().index(0, 0)), 3);
  }

  void applyShowsTheReport() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/a.txt")};
    w.AddFiles();
    f.onDialog = [](QDialog& d) {
      auto& simple = dynamic_cast<SimpleChangeDialog&>(d);
      d.show();
      simple.DatePicker(2)->setDate(QDate(2001, 2, 3));
      simple.TimePicker(2)->setTime(QTime(4, 5, 6));
      simple.CheckBox(1)->setChecked(false);
      return int(QDialog::Accepted);
    };
    w.SimpleChange();
    w.Button(QStringLiteral("btnApply"))->click();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages[0].startsWith(QStringLiteral("total file: 1; success changed file: 1;")));
    QCOMPARE(Cell(w.Model(), 0, 7), QStringLiteral("2/3/2001 4:05:06 AM"));
    QFileInfo info(f.Path("tree/a.txt"));
    QCOMPARE(info.lastModified().date(), QDate(2001, 2, 3));
    QVERIFY(!w.WaitForm().isVisible());
  }

  void closingSavesTheLayout() {
    Fixture f;
    MainWindow& w = f.Open();
    QHeaderView* header = w.ListView()->header();
    header->resizeSection(0, 95);
    header->moveSection(header->visualIndex(2), 0);  // "File Size" to the far left
    w.Button(QStringLiteral("SpeedButton2"))->click();
    QVERIFY(!w.isVisible());
    QFile config(f.configFile);
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray saved = config.readAll();
    QVERIFY(saved.startsWith("<config"));
    QVERIFY(saved.contains(
        R"(Name="File Name" Visible="True" Index="1" DefaultExport="True" Width="95")"));
    QVERIFY(saved.contains(R"(Name="File Size" Visible="True" Index="0")"));
    QVERIFY(saved.contains(R"(Name="Copy From File Name" Visible="False" Index="9")"));

    // The next run starts from the saved layout.
    Fixture again;
    again.configFile = f.configFile;
    MainWindow& next = again.Open();
    QCOMPARE(next.ListView()->header()->sectionSize(0), 95);
    QCOMPARE(next.ListView()->header()->logicalIndex(0), 2);
  }

  void aboutAndHelp() {
    Fixture f;
    MainWindow& w = f.Open();
    QStringList opened;
    f.onDialog = [&](QDialog& d) {
      d.show();
      opened << d.windowTitle();
      return int(QDialog::Rejected);
    };
    w.MenuAction(QStringLiteral("m1"))->trigger();
    w.MenuAction(QStringLiteral("m1"))->trigger();
    QCOMPARE(opened, (QStringList{"About Stampwright", "About Stampwright"}));

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    w.MenuAction(QStringLiteral("Help1"))->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(kWebSiteAddress)});
  }

  // "From File Date" from the mode bar: photos and videos get the time they state, read off the
  // GUI thread with the wait window; what has no date keeps its previews and is told; Cancel in
  // the wait window changes nothing.
  void fromFileDateSetsTheStatedTimesAndCancelChangesNothing() {
    Fixture f;
    MainWindow& w = f.Open();
    QCOMPARE(w.Button(QStringLiteral("btnDateFromFile"))->text(), QStringLiteral("From File Date"));
    QDir(f.dir.path()).mkpath(QStringLiteral("photos"));
    for (const char* name : {"taken.jpg", "clip.mp4", "plain.jpg"}) {
      QVERIFY(QFile::copy(QString::fromStdString(stampwright::testing::DateFixture(name)),
                          f.Path("photos/") + QString::fromLatin1(name)));
    }
    f.files = {f.Path("photos/taken.jpg"), f.Path("photos/clip.mp4"), f.Path("photos/plain.jpg")};
    w.AddFiles();
    const QAbstractItemModel& m = w.Model();
    QCOMPARE(TopNames(m), (QStringList{"taken.jpg", "clip.mp4", "plain.jpg"}));
    const QString plainWrite = Cell(m, 2, 8);

    // Cancel while the files are read: nothing changes.
    f.onDialog = [](QDialog& d) {
      d.show();
      DialogButton(d, "BitBtn1")->click();
      return d.result();
    };
    QTimer::singleShot(0, &w, [&w] {
      QVERIFY(w.WaitForm().isVisible());
      QCOMPARE(w.WaitForm().WaitText(), QStringLiteral("Reading dates.."));
      w.WaitForm().CancelButton()->click();
    });
    w.FromFileDate();
    QCOMPARE(f.messages, QStringList{QStringLiteral("Cancelled: no time was changed.")});
    QCOMPARE(Cell(m, 0, 8), Cell(m, 0, 7));

    // Then through: write times only, the photo's and the video's in Berlin summer time.
    f.onDialog = [](QDialog& d) {
      auto& dates = dynamic_cast<FromFileDateDialog&>(d);
      d.show();
      dates.CheckBox(1)->setChecked(false);
      DialogButton(d, "BitBtn1")->click();
      return d.result();
    };
    w.FromFileDate();
    QCOMPARE(Cell(m, 0, 8), QStringLiteral("8/14/2019 10:31:07 AM"));
    QCOMPARE(Cell(m, 1, 8), QStringLiteral("8/14/2019 10:31:07 AM"));
    QCOMPARE(Cell(m, 2, 8), plainWrite);
    QCOMPARE(Cell(m, 0, 6), Cell(m, 0, 5));  // access not taken
    QCOMPARE(f.messages.size(), 2);
    QVERIFY(f.messages[1].startsWith(QStringLiteral(
        "Times found for 2 of 3 checked entries: 1 from photo metadata (exif), 1 from video")));
    QVERIFY(f.messages[1].contains(f.Path("photos/plain.jpg") + QStringLiteral(": exif: ")));
  }

  // The header's menu offers the Date Source column, which an older configuration does not
  // describe: chosen, it joins the list and the saved configuration, and is offered no more.
  void theHeaderMenuAddsDateSource() {
    Fixture f;
    {
      MainWindow& w = f.Open();
      QHeaderView* header = w.ListView()->header();
      QCOMPARE(header->count(), 11);
      int toAdd = 0;
      f.onMenu = [&](QMenu& menu) {
        toAdd = 0;
        for (QAction* a : menu.actions()) {
          if (!a->objectName().startsWith(QStringLiteral("actAddColumn"))) continue;
          ++toAdd;
          QCOMPARE(a->text(), QStringLiteral("Date Source"));
          a->trigger();
        }
      };
      emit header->customContextMenuRequested(QPoint(10, 5));
      QCOMPARE(toAdd, 1);
      QCOMPARE(header->count(), 12);
      QCOMPARE(w.Model().headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(),
               QStringLiteral("Date Source"));
      QVERIFY(!header->isSectionHidden(11));
      QVERIFY(header->sectionSize(11) > 0);
      QCOMPARE(header->visualIndex(11), 11);

      // Added once: the menu shows it as a column and no longer offers it to add.
      QStringList offered;
      f.onMenu = [&](QMenu& menu) {
        for (QAction* a : menu.actions()) offered << a->objectName();
      };
      emit header->customContextMenuRequested(QPoint(10, 5));
      QVERIFY(offered.contains(QStringLiteral("actColumn11")));
      QVERIFY(!offered.filter(QStringLiteral("actAddColumn")).size());
      w.close();
    }
    QVERIFY(f.messages.isEmpty());
    MainWindow& again = f.Open();
    QCOMPARE(again.ListView()->header()->count(), 12);
    QVERIFY(!again.ListView()->header()->isSectionHidden(11));
  }

  // Every file and folder dialog starts where the last one ended, else in the home folder.
  void folderPickersStartInTheLastFolderUsed() {
    Fixture f;
    MainWindow& w = f.Open();
    f.folder = f.Path("tree/sub");
    w.AddFolder();
    w.AddFolder();
    f.folder = f.Path("tree");
    f.onDialog = [](QDialog& d) {
      d.show();
      d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
      return int(QDialog::Rejected);
    };
    w.CopyRelated();
    f.files = {f.Path("tree/sub/c.txt")};
    w.AddFiles();
    w.AddFiles();
    QDir(f.Path("tree/sub")).removeRecursively();  // gone: back to the home folder
    w.AddFolder();
    QCOMPARE(f.folderStarts, (QStringList{QDir::homePath(), f.Path("tree/sub"), f.Path("tree/sub"),
                                          f.Path("tree"), f.Path("tree/sub"), QDir::homePath()}));
  }

  // The related-files search runs behind the wait window, which offers Cancel; by name, names
  // found twice are told; by path, the entry takes the item at its own place.
  void relatedFilesSearchRunsBehindTheWaitWindow() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/a.txt")};
    w.AddFiles();
    QDir(f.dir.path()).mkpath(QStringLiteral("other/deeper"));
    WriteFile(f.Path("other/a.txt"), 1);
    WriteFile(f.Path("other/deeper/a.txt"), 2);
    f.folder = f.Path("other");
    bool byPath = false;
    f.onDialog = [&](QDialog& d) {
      d.show();
      d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
      if (byPath) dynamic_cast<CopyRelatedDialog&>(d).MatchByPathButton()->setChecked(true);
      return int(QDialog::Accepted);
    };
    bool waitShown = false;
    QTimer::singleShot(0, &w, [&] {
      waitShown = w.WaitForm().isVisible() &&
                  w.WaitForm().WaitText() == QStringLiteral("Searching for related files..");
      w.WaitForm().CancelButton()->click();
    });
    w.CopyRelated();
    QVERIFY(waitShown);
    QCOMPARE(Cell(w.Model(), 0, 10), QString());  // cancelled: nothing changed
    QVERIFY(w.ListView()->header()->isSectionHidden(10));
    QVERIFY(f.messages.isEmpty());
    QVERIFY(!w.WaitForm().isVisible());
    QCOMPARE(w.WaitForm().WaitText(), QStringLiteral("..."));  // as it was before

    w.CopyRelated();
    QVERIFY(!Cell(w.Model(), 0, 10).isEmpty());
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages[0].startsWith(
                 QStringLiteral("1 name was found more than once below the folder")),
             qPrintable(f.messages[0]));

    byPath = true;
    w.CopyRelated();
    QCOMPARE(Cell(w.Model(), 0, 10), f.Path("other/a.txt"));
    QCOMPARE(f.messages.size(), 1);
  }

  // Size, place, sort column and the last folder come back in the next run, from the same
  // configuration file, whose columns read as before.
  void sizePlaceAndSortColumnAreKeptBetweenRuns() {
    Fixture f;
    MainWindow& w = f.Open();
    w.resize(1040, 400);
    w.move(40, 50);
    QHeaderView* header = w.ListView()->header();
    header->sectionClicked(2);
    header->sectionClicked(2);  // "File Size", descending
    f.folder = f.Path("tree/sub");
    w.AddFolder();
    header->resizeSection(0, 95);
    w.close();
    QFile config(f.configFile);
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray saved = config.readAll();
    QVERIFY(saved.indexOf("<window ") > saved.indexOf("</nodes>"));

    Fixture again;
    again.configFile = f.configFile;
    MainWindow& next = again.Open();
    QCOMPARE(next.size(), QSize(1040, 400));
    QCOMPARE(next.pos(), QPoint(40, 50));
    QCOMPARE(next.ListView()->header()->sectionSize(0), 95);
    QCOMPARE(next.ListView()->header()->sortIndicatorSection(), 2);
    QCOMPARE(next.ListView()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(next.StartFolder(), f.Path("tree/sub"));
    // "Add Folder" sorts by the kept column: folders first, then the larger file first.
    again.folder = f.Path("tree");
    next.AddFolder();
    QCOMPARE(Cell(next.Model(), 1, 0, next.Model().index(0, 0)), QStringLiteral("big.bin"));
    QCOMPARE(Cell(next.Model(), 2, 0, next.Model().index(0, 0)), QStringLiteral("a.txt"));
  }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
