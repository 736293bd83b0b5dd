#pragma once

// A main window for tests: its own configuration file and undo journal in a temporary folder, US
// settings, a small tree of files, and every question of the window answered by the test.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "gui/app/main_window.h"

namespace stampwright::gui::testing {

inline void WriteFile(const QString& path, qsizetype size) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(size, 'x'));
}

// The tree: tree/big.bin (5000 bytes), tree/a.txt (10), tree/sub/c.txt (300).
struct Fixture {
  QTemporaryDir dir{QStringLiteral("/tmp/stampwright-gui-XXXXXX")};
  QString configFile;
  QStringList messages;            // messages and the text of each apply report
  QList<ApplyReportView> reports;  // the apply reports
  QStringList files;               // what "Add File(s)" is given
  QString folder;                  // what a folder dialog gives
  QStringList folderStarts;        // where each folder dialog was asked to start
  std::function<int(QDialog&)> onDialog = [](QDialog&) { return int(QDialog::Rejected); };
  std::function<bool(const QString&)> onQuestion = [](const QString&) { return true; };
  QStringList questions;
  std::function<void(QMenu&)> onMenu = [](QMenu&) {};  // what the user does in a context menu
  std::unique_ptr<MainWindow> window;

  Fixture() {
    configFile = dir.filePath(QStringLiteral("StampwrightConfig.xml"));
    QDir(dir.path()).mkpath(QStringLiteral("tree/sub"));
    WriteFile(Path("tree/big.bin"), 5000);
    WriteFile(Path("tree/a.txt"), 10);
    WriteFile(Path("tree/sub/c.txt"), 300);
  }
  QString Path(const char* relative) const { return dir.filePath(QString::fromLatin1(relative)); }
  MainWindow::Options Options() const {
    MainWindow::Options options;
    options.configFile = configFile.toStdString();
    options.settings = RegionalSettings::EnglishUnitedStates();
    options.journalFile = Path("state/last-apply.journal").toStdString();
    return options;
  }
  MainWindow& Open() { return Open(Options()); }
  MainWindow& Open(const MainWindow::Options& options) {
    window = std::make_unique<MainWindow>(options);
    MainWindow::Interaction& ask = window->Ask();
    ask.chooseFiles = [this](QWidget*, const QString& start) {
      folderStarts << start;
      return files;
    };
    ask.chooseFolder = [this](QWidget*, const QString& start) {
      folderStarts << start;
      return folder;
    };
    ask.runDialog = [this](QDialog& d) { return onDialog(d); };
    ask.showMessage = [this](QWidget*, const QString& text) { messages << text; };
    ask.showReport = [this](QWidget*, const ApplyReportView& report) {
      messages << report.text;
      reports << report;
    };
    ask.confirm = [this](QWidget*, const QString& question) {
      questions << question;
      return onQuestion(question);
    };
    ask.runMenu = [this](QMenu& menu, const QPoint&) { onMenu(menu); };
    window->show();
    return *window;
  }
};

inline QStringList TopNames(const QAbstractItemModel& m) {
  QStringList names;
  for (int r = 0; r < m.rowCount(); ++r) names << m.index(r, 0).data().toString();
  return names;
}

inline QString Cell(const QAbstractItemModel& m, int row, int column,
                    const QModelIndex& parent = {}) {
  return m.index(row, column, parent).data().toString();
}

}  // namespace stampwright::gui::testing
