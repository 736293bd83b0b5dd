// The window as a desktop user works it: menus with keys and access keys, many rows selected,
// Space and the context menus, a question before new times are lost, the status bar and the
// empty list's hint.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <cstdlib>
#include <ctime>
#include <set>

#include "gui/app/file_list_view.h"
#include "gui/app/main_window.h"
#include "url_catcher.h"
#include "window_fixture.h"

using namespace stampwright;
using namespace stampwright::gui;
using namespace stampwright::gui::testing;

namespace {

QChar AccessKey(const QString& caption) {
  const qsizetype at = caption.indexOf(QLatin1Char('&'));
  return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
}

// Selects rows of the top level (Ctrl-click style: each added to the selection).
void SelectRows(MainWindow& w, const QList<int>& rows) {
  QItemSelectionModel* selection = w.ListView()->selectionModel();
  selection->clearSelection();
  for (int row : rows)
    selection->select(w.Model().index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  if (!rows.isEmpty())
    selection->setCurrentIndex(w.Model().index(rows.front(), 0), QItemSelectionModel::NoUpdate);
}

// The menu's action of that object name; the test fails where there is none.
QAction* ActionNamed(QMenu& menu, const char* name) {
  for (QAction* a : menu.actions())
    if (a->objectName() == QLatin1String(name)) return a;
  qFatal("no action %s in the menu", name);
}

CatalogueNode& Top(MainWindow& w, int row) {
  return *w.GetCatalogue().TopLevel()[static_cast<std::size_t>(row)];
}

void Activate(MainWindow& w) {
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
}

}  // namespace

class TestWindowCommands : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    static QTemporaryDir home(QStringLiteral("/tmp/stampwright-gui-home-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  }

  // File, Edit, Change, View and Help; every menu and item has an access key of its own within
  // its menu, none of the menus' keys is taken by a button of the window, and every command
  // says what it does.
  void menusHaveAccessKeysAndTips() {
    Fixture f;
    MainWindow& w = f.Open();
    std::set<QChar> buttonKeys;
    for (const QToolButton* b : w.findChildren<QToolButton*>())
      if (!AccessKey(b->text()).isNull()) buttonKeys.insert(AccessKey(b->text()));
    QVERIFY(w.Button(QStringLiteral("btnFile")) != nullptr);
    QCOMPARE(buttonKeys, (std::set<QChar>{'a', 'd', 'c', 'e'}));
    std::set<QChar> menuKeys;
    for (const QAction* top : w.menuBar()->actions()) {
      const QChar key = AccessKey(top->text());
      QVERIFY2(!key.isNull() && !buttonKeys.contains(key), qPrintable(top->text()));
      QVERIFY2(menuKeys.insert(key).second, qPrintable(top->text()));
      std::set<QChar> itemKeys;
      for (const QAction* item : top->menu()->actions()) {
        if (item->isSeparator()) continue;
        const QChar k = AccessKey(item->text());
        QVERIFY2(!k.isNull() && itemKeys.insert(k).second, qPrintable(item->text()));
        if (item->menu() == nullptr) QVERIFY2(!item->toolTip().isEmpty(), qPrintable(item->text()));
      }
    }
    // The buttons' tooltips say what the command does, not the caption again.
    for (const QToolButton* b : w.findChildren<QToolButton*>()) {
      const QString bar = b->parentWidget()->objectName();
      if (bar != QStringLiteral("Panel5") && bar != QStringLiteral("Panel6")) continue;
      QString caption = b->text();
      caption.remove(QLatin1Char('&'));
      QVERIFY2(!b->toolTip().isEmpty() && b->toolTip() != caption, qPrintable(caption));
    }
  }

  // The keys of the menus run their commands.
  void keysRunTheirCommands() {
    Fixture f;
    MainWindow& w = f.Open();
    Activate(w);
    QList<QKeyCombination> keys = {Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::SHIFT | Qt::Key_O};
    for (const QKeyCombination key : keys)
      QTest::keyClick(w.windowHandle(), key.key(), key.keyboardModifiers());
    QCOMPARE(f.folderStarts.size(), 2);  // the file dialog, then the folder dialog

    WriteFile(f.Path("x.txt"), 1);
    f.files = {f.Path("x.txt")};
    w.AddFiles();
    w.Controller().SimpleChange({false, false, true}, {"", "", "3/2/2024 11:00:00 AM"});
    QTest::keyClick(w.windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.reports.size(), 1);
    w.Controller().SimpleChange({false, false, true}, {"", "", "3/3/2024 11:00:00 AM"});
    Activate(w);  // the wait window of the apply was in front
    QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.reports.size(), 2);
    Activate(w);
    QTest::keyClick(w.windowHandle(), Qt::Key_Z, Qt::ControlModifier);  // undo: a report text
    QTRY_COMPARE(f.messages.size(), 3);
    QVERIFY(f.messages[2].startsWith(QStringLiteral("total file: 1; success changed file: 1;")));

    int helpOpened = 0;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    Activate(w);
    QTest::keyClick(w.windowHandle(), Qt::Key_F1);
    helpOpened = catcher.urls.size();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(helpOpened, 1);

    Activate(w);
    QTest::keyClick(w.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!w.isVisible());
  }

  // Shift and Ctrl select many rows; Space flips each selected row's check from any column;
  // the Edit commands and the row menu check and uncheck with everything below and remove rows.
  void manyRowsSelectedAreCheckedToggledAndRemoved() {
    Fixture f;
    MainWindow& w = f.Open();
    QAbstractItemModelTester tester(&w.Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
      WriteFile(f.dir.filePath(QString::fromLatin1(name)), 1);
    f.folder = f.Path("tree");
    w.AddFolder();
    f.files = {f.Path("one.txt"), f.Path("two.txt"), f.Path("three.txt")};
    w.AddFiles();
    QCOMPARE(TopNames(w.Model()), (QStringList{"tree", "one.txt", "two.txt", "three.txt"}));
    QVERIFY(w.ListView()->selectionMode() == QAbstractItemView::ExtendedSelection);

    // Space with the focus in any column.
    Top(w, 2).checked = false;
    SelectRows(w, {1, 2});
    w.ListView()->setCurrentIndex(w.Model().index(1, 5));
    SelectRows(w, {1, 2});
    w.ListView()->setFocus();
    QTest::keyClick(w.ListView(), Qt::Key_Space);
    QVERIFY(!Top(w, 1).checked);
    QVERIFY(Top(w, 2).checked);
    QVERIFY(Top(w, 3).checked);  // not selected

    // With children, from the Edit menu and from the row menu.
    SelectRows(w, {0});
    w.MenuAction(QStringLiteral("actUncheckSelected"))->trigger();
    w.GetCatalogue().Walk([](const CatalogueNode& n) {
      if (n.entry.FullPath().find("/tree") != std::string::npos) QVERIFY(!n.checked);
    });
    QStringList rowMenu;
    f.onMenu = [&](QMenu& menu) {
      for (const QAction* a : menu.actions())
        if (!a->isSeparator()) rowMenu << a->objectName();
      ActionNamed(menu, "actCheckSelected")->trigger();
    };
    const QRect rowRect = w.ListView()->visualRect(w.Model().index(0, 1));
    emit w.ListView()->customContextMenuRequested(rowRect.center());
    QCOMPARE(rowMenu, (QStringList{"actCheckSelected", "actUncheckSelected", "actRemoveSelected",
                                   "actOpenFolder"}));
    w.GetCatalogue().Walk([](const CatalogueNode& n) {
      if (n.entry.FullPath().find("/tree") != std::string::npos) QVERIFY(n.checked);
    });

    // Check All and Uncheck All from the menu; the box follows.
    w.MenuAction(QStringLiteral("actUncheckAll"))->trigger();
    QVERIFY(!w.CheckAllBox()->isChecked());
    w.GetCatalogue().Walk([](const CatalogueNode& n) { QVERIFY(!n.checked); });
    w.MenuAction(QStringLiteral("actCheckAll"))->trigger();
    QVERIFY(w.CheckAllBox()->isChecked());
    w.GetCatalogue().Walk([](const CatalogueNode& n) { QVERIFY(n.checked); });

    // Delete removes the selected rows with all below them; a child selected with its folder
    // goes with the folder.
    w.ListView()->expandAll();
    QItemSelectionModel* selection = w.ListView()->selectionModel();
    SelectRows(w, {0, 2});
    selection->select(w.Model().index(0, 0, w.Model().index(0, 0)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Activate(w);
    w.ListView()->setFocus();
    QTest::keyClick(w.windowHandle(), Qt::Key_Delete);
    QCOMPARE(TopNames(w.Model()), (QStringList{"one.txt", "three.txt"}));
    QCOMPARE(w.GetCatalogue().CountNodes(), std::size_t(2));
    QVERIFY(QFile::exists(f.Path("tree/a.txt")));  // the files stay
  }

  void openContainingFolderHandsTheFolderToTheDesktop() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/sub/c.txt")};
    w.AddFiles();
    SelectRows(w, {0});
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    f.onMenu = [](QMenu& menu) { ActionNamed(menu, "actOpenFolder")->trigger(); };
    emit w.ListView()->customContextMenuRequested(
        w.ListView()->visualRect(w.Model().index(0, 0)).center());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(f.Path("tree/sub"))});

    // No row under the mouse: no menu.
    bool menuShown = false;
    f.onMenu = [&](QMenu&) { menuShown = true; };
    emit w.ListView()->customContextMenuRequested(
        QPoint(5, w.ListView()->viewport()->height() - 5));
    QVERIFY(!menuShown);
  }

  // The header's menu and View > Columns show and hide columns; the last column shown stays.
  void theHeaderMenuShowsAndHidesColumns() {
    Fixture f;
    MainWindow& w = f.Open();
    QHeaderView* header = w.ListView()->header();
    QStringList offered;
    f.onMenu = [&](QMenu& menu) {
      for (QAction* a : menu.actions())
        if (a->objectName().startsWith(QStringLiteral("actColumn"))) offered << a->text();
      ActionNamed(menu, "actColumn9")->trigger();  // "Copy From File Name"
      ActionNamed(menu, "actColumn1")->trigger();  // "Full Path"
    };
    emit header->customContextMenuRequested(QPoint(10, 5));
    QCOMPARE(offered.size(), 11);
    QCOMPARE(offered[0], QStringLiteral("File Name"));
    QVERIFY(!header->isSectionHidden(9));
    QVERIFY(header->sectionSize(9) > 0);
    QVERIFY(header->isSectionHidden(1));

    // The same through View > Columns; with one column left it cannot be hidden.
    QMenu* columns = w.menuBar()->findChild<QMenu*>(QStringLiteral("menuColumns"));
    QVERIFY(columns != nullptr);
    emit columns->aboutToShow();
    for (QAction* a : columns->actions())
      if (a->isChecked() && a->objectName() != QStringLiteral("actColumn0")) a->trigger();
    emit columns->aboutToShow();
    QAction* last = ActionNamed(*columns, "actColumn0");
    QVERIFY(last->isChecked() && !last->isEnabled());
    for (int i = 1; i < header->count(); ++i) QVERIFY(header->isSectionHidden(i));

    // What is hidden is saved.
    w.close();
    QFile config(f.configFile);
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(config.readAll().contains(R"(Name="Full Path" Visible="False")"));
  }

  // Quitting or clearing with new times not yet applied asks first; No keeps everything.
  void askBeforeNewTimesAreLost() {
    Fixture f;
    MainWindow& w = f.Open();
    f.files = {f.Path("tree/a.txt"), f.Path("tree/big.bin")};
    w.AddFiles();
    w.ClearList();
    w.AddFiles();
    QVERIFY(f.questions.isEmpty());  // nothing pending: no question

    w.Controller().SimpleChange({false, false, true}, {"", "", "3/2/2024 11:00:00 AM"});
    f.onQuestion = [](const QString&) { return false; };
    w.Button(QStringLiteral("SpeedButton1"))->click();
    QCOMPARE(w.Model().rowCount(), 2);
    w.Button(QStringLiteral("SpeedButton2"))->click();
    QVERIFY(w.isVisible());
    QCOMPARE(f.questions,
             (QStringList{"2 entries have new times that are not applied yet. Clear the list "
                          "anyway?",
                          "2 entries have new times that are not applied yet. Quit anyway?"}));

    f.onQuestion = [](const QString&) { return true; };
    w.Button(QStringLiteral("SpeedButton1"))->click();
    QCOMPARE(w.Model().rowCount(), 0);
    w.AddFiles();
    w.Controller().SimpleChange({false, false, true}, {"", "", "3/2/2024 11:00:00 AM"});
    w.Button(QStringLiteral("SpeedButton2"))->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.questions.size(), 4);
  }

  // The status bar says how many entries there are, how many are checked and how many hold new
  // times not yet applied.
  void theStatusBarCountsTheList() {
    Fixture f;
    MainWindow& w = f.Open();
    QCOMPARE(w.StatusText(), QStringLiteral("0 entries, 0 checked, 0 previews pending"));
    f.folder = f.Path("tree");
    w.AddFolder();
    QTRY_COMPARE(w.StatusText(), QStringLiteral("5 entries, 5 checked, 0 previews pending"));
    Top(w, 0).checked = false;
    w.Model().setData(w.Model().index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    w.Controller().SimpleChange({false, false, true}, {"", "", "3/2/2024 11:00:00 AM"});
    QTRY_COMPARE(w.StatusText(), QStringLiteral("5 entries, 4 checked, 4 previews pending"));
    w.Button(QStringLiteral("btnApply"))->click();
    QTRY_COMPARE(w.StatusText(), QStringLiteral("5 entries, 4 checked, 0 previews pending"));
    w.ClearList();
    QTRY_COMPARE(w.StatusText(), QStringLiteral("0 entries, 0 checked, 0 previews pending"));
  }

  // An empty list says how to fill it; a filled one does not.
  void anEmptyListSaysWhatToDo() {
    Fixture f;
    MainWindow& w = f.Open();
    auto* view = qobject_cast<FileListView*>(w.ListView());
    QVERIFY(view != nullptr);
    QCOMPARE(FileListView::EmptyHint(),
             QStringLiteral("Drop files or folders here, or use Add Folder"));
    const auto hintPixels = [&] {
      const QImage shot = view->viewport()->grab().toImage();
      const QColor base = view->palette().color(QPalette::Base);
      int differing = 0;
      // The middle of the list, well below any row.
      const QRect middle(shot.width() / 4, shot.height() / 2 - 10, shot.width() / 2, 20);
      for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
          differing += shot.pixelColor(x, y) != base ? 1 : 0;
      return differing;
    };
    QVERIFY(view->ShowsEmptyHint());
    QVERIFY(hintPixels() > 20);
    f.files = {f.Path("tree/a.txt")};
    w.AddFiles();
    QVERIFY(!view->ShowsEmptyHint());
    QCOMPARE(hintPixels(), 0);
  }
};

QTEST_MAIN(TestWindowCommands)
#include "tst_window_commands.moc"
