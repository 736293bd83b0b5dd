// "Undo Last Apply": the window sets back, to the nanosecond, the times its last apply replaced,
// and the list shows them.

#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "gui/app/main_window.h"
#include "gui/ui/wait_window.h"

using namespace stampwright;
using namespace stampwright::gui;

namespace {

// Access comes first and write second, the order utimensat expects in its two-element array.
struct Times {
  timespec access;
  timespec write;
};

// AT_SYMLINK_NOFOLLOW sets the times of a link itself rather than its target, and a failing call
// fails the test.
void SetTimes(const QString& path, const Times& t) {
  const timespec ts[2] = {t.access, t.write};
  QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), ts, AT_SYMLINK_NOFOLLOW) == 0);
}

// lstat, like SetTimes, looks at a link itself; a path that cannot be read counts as not matching
// instead of failing here.
bool SameTimes(const QString& path, const Times& t) {
  struct stat st {};
  if (lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return st.st_atim.tv_sec == t.access.tv_sec && st.st_atim.tv_nsec == t.access.tv_nsec &&
         st.st_mtim.tv_sec == t.write.tv_sec && st.st_mtim.tv_nsec == t.write.tv_nsec;
}

QString Cell(const QAbstractItemModel& m, int row, int column) {
  return m.index(row, column).data().toString();
}

// Columns of the built-in configuration.
constexpr int kAccessTime = 5;
constexpr int kWriteTime = 7;
constexpr int kWritePreview = 8;

// A window with its own configuration and journal in a temporary folder, US settings, Berlin
// time (set for the test program), and two files with times to the nanosecond.
struct Fixture {
  // Each fixture gets a fresh folder, so the files and journals of different tests never meet.
  QTemporaryDir dir{QStringLiteral("/tmp/stampwright-gui-undo-XXXXXX")};
  QStringList messages;
  QStringList questions;
  // The reply given to every confirm question; a test sets it to false to decline.
  bool answer = true;
  std::unique_ptr<MainWindow> window;
  QString a, b;
  // 2024-02-29 13:05:00.123456789 and 2024-01-10 08:00:00.111111111 in Berlin.
  Times aTimes{{1704870000, 111111111}, {1709208300, 123456789}};
  // b.txt's write time is 2 s after its access time; in Berlin that write second shows as
  // 11/14/2023 11:13:22 PM, which the first test expects after undo.
  Times bTimes{{1700000000, 1}, {1700000002, 999999999}};

  QString Path(const char* relative) const { return dir.filePath(QString::fromLatin1(relative)); }

  // Both files are stamped before the window is built, and the dialogs are replaced by lambdas
  // that record their text so nothing blocks. AddFiles runs last, once chooseFiles is set, which
  // puts a.txt at row 0 and b.txt at row 1.
  MainWindow& Open(const QString& journal) {
    a = Path("a.txt");
    b = Path("b.txt");
    for (const QString& p : {a, b}) {
      QFile f(p);
      if (!f.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(p));
    }
    SetTimes(a, aTimes);
    SetTimes(b, bTimes);
    MainWindow::Options options;
    options.configFile = Path("StampwrightConfig.xml").toStdString();
    options.settings = RegionalSettings::EnglishUnitedStates();
    options.journalFile = journal.toStdString();
    window = std::make_unique<MainWindow>(options);
    window->Ask().chooseFiles = [this](QWidget*, const QString&) { return QStringList{a, b}; };
    window->Ask().showMessage = [this](QWidget*, const QString& text) { messages << text; };
    window->Ask().confirm = [this](QWidget*, const QString& question) {
      questions << question;
      return answer;
    };
    // Report texts go into the same list as plain messages, so index 0 is the apply report and
    // index 1 whatever follows it.
    window->Ask().showReport = [this](QWidget*, const ApplyReportView& report) {
      messages << report.text;
    };
    window->show();
    window->AddFiles();
    return *window;
  }
};

class TestUndo : public QObject {
  Q_OBJECT

 private slots:
  void undoRestoresEveryNanosecondAndTheListShowsIt() {
    Fixture f;
    const QString journal = f.Path("state/last-apply.journal");
    MainWindow& w = f.Open(journal);
    QCOMPARE(Cell(w.Model(), 0, kWriteTime), QStringLiteral("2/29/2024 1:05:00 PM"));

    // The flags choose which of the three times change; the first is left alone, and the third
    // value becomes the write time, as the cell check after the apply shows.
    w.Controller().SimpleChange({false, true, true},
                                {"", "3/1/2024 10:00:00 AM", "3/2/2024 11:00:00 AM"});
    w.Button(QStringLiteral("btnApply"))->click();
    QCOMPARE(f.messages.value(0),
             QStringLiteral("total file: 2; success changed file: 2;success rate: 100.00%\n"
                            "times written to 2 entries; 0 entries already had those times"));
    QCOMPARE(Cell(w.Model(), 0, kWriteTime), QStringLiteral("3/2/2024 11:00:00 AM"));
    // a.txt must really change here, otherwise the SameTimes checks after undo would pass without
    // undo doing anything.
    QVERIFY(!SameTimes(f.a, f.aTimes));
    QVERIFY(QFile::exists(journal));

    // The undo report, unlike the apply report, has no second line about entries written.
    w.MenuAction(QStringLiteral("UndoLastApply1"))->trigger();
    QCOMPARE(f.messages.value(1),
             QStringLiteral("total file: 2; success changed file: 2;success rate: 100.00%"));
    QVERIFY(SameTimes(f.a, f.aTimes));
    QVERIFY(SameTimes(f.b, f.bTimes));
    // After undo the preview column equals the current write time, so no change is left pending.
    // Row 1's restored second, 1700000002, shows as 11/14/2023 11:13:22 PM.
    for (int row : {0, 1}) {
      const QString expectedWrite = row == 0 ? QStringLiteral("2/29/2024 1:05:00 PM")
                                             : QStringLiteral("11/14/2023 11:13:22 PM");
      QCOMPARE(Cell(w.Model(), row, kWriteTime), expectedWrite);
      QCOMPARE(Cell(w.Model(), row, kWritePreview), expectedWrite);
    }
    // The access time is restored as well: a.txt's access second shows as 1/10/2024 8:00:00 AM.
    QCOMPARE(Cell(w.Model(), 0, kAccessTime), QStringLiteral("1/10/2024 8:00:00 AM"));
    QVERIFY(QFile::exists(journal));  // stays until the next apply replaces it
    QVERIFY(!w.WaitForm().isVisible());
  }

  // A regular file named "plain" stands where the journal's folder should be, so the journal
  // cannot be created and the apply must stop before touching either file.
  void aJournalThatCannotBeWrittenStopsTheApplyWithAMessage() {
    Fixture f;
    QFile plain(f.Path("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    MainWindow& w = f.Open(f.Path("plain/last-apply.journal"));
    w.Controller().SimpleChange({false, false, true}, {"", "", "3/2/2024 11:00:00 AM"});
    w.Button(QStringLiteral("btnApply"))->click();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages[0].contains(QStringLiteral("cannot write the undo journal")),
             qPrintable(f.messages[0]));
    QVERIFY(f.messages[0].contains(QStringLiteral("Nothing was changed.")));
    QVERIFY(SameTimes(f.a, f.aTimes));
    QVERIFY(SameTimes(f.b, f.bTimes));
    // The preview still holds the time that was not applied.
    QCOMPARE(Cell(w.Model(), 0, kWritePreview), QStringLiteral("3/2/2024 11:00:00 AM"));

    // Nothing was applied, so there is nothing to undo.
    w.MenuAction(QStringLiteral("UndoLastApply1"))->trigger();
    QCOMPARE(f.messages.value(1), QStringLiteral("There is no apply to undo."));
  }

  // Without a journal of its own the window keeps the undo history: every apply that writes
  // something adds one, and undo steps back one apply at a time, newest first, each after a
  // question that names it.
  void undoStepsBackThroughTheHistoryNewestFirst() {
    Fixture f;
    // Without a journal file the history goes under XDG_STATE_HOME, so that is pointed into the
    // temporary folder and unset at the end.
    qputenv("XDG_STATE_HOME", f.Path("state").toUtf8());
    MainWindow& w = f.Open(QString());
    QToolButton* apply = w.Button(QStringLiteral("btnApply"));
    w.Controller().SimpleChange({false, false, true}, {"", "", "3/1/2024 10:00:00 AM"});
    apply->click();
    // The first apply sets a.txt's write time to 3/1/2024 10:00:00 AM, which is 1709283600 s and 0
    // ns, and leaves its access time.
    const Times first{f.aTimes.access, {1709283600, 0}};  // a.txt after the first apply
    w.GetCatalogue().TopLevel()[1]->checked = false;      // the second apply changes a.txt only
    w.Controller().SimpleChange({false, false, true}, {"", "", "3/2/2024 10:00:00 AM"});
    apply->click();
    // The times are already on disk, so this apply writes nothing and the count stays at two
    // history files.
    apply->click();  // writes nothing new: adds nothing
    QCOMPARE(QDir(f.Path("state/stampwright")).entryList(QDir::Files).size(), 2);

    // Declined: nothing happens.
    f.answer = false;
    w.MenuAction(QStringLiteral("UndoLastApply1"))->trigger();
    QCOMPARE(f.questions.size(), 1);
    // The newest apply touched only a.txt, hence one entry; declining leaves a.txt at its
    // second-apply time.
    QVERIFY2(f.questions[0].contains(QStringLiteral("in the window (1 entry)")),
             qPrintable(f.questions[0]));
    QVERIFY(!SameTimes(f.a, first));

    f.answer = true;
    w.MenuAction(QStringLiteral("UndoLastApply1"))->trigger();
    // The first accepted undo steps a.txt back only to the first apply's time, not to the
    // original.
    QVERIFY(SameTimes(f.a, first));
    w.MenuAction(QStringLiteral("UndoLastApply1"))->trigger();
    // questions[2] names the oldest apply, which wrote both files.
    QVERIFY2(f.questions[2].contains(QStringLiteral("(2 entries)")), qPrintable(f.questions[2]));
    QVERIFY(SameTimes(f.a, f.aTimes));
    QVERIFY(SameTimes(f.b, f.bTimes));
    // With the history empty there is only a message, with no question, so the question count
    // stays at 3.
    w.MenuAction(QStringLiteral("UndoLastApply1"))->trigger();
    QCOMPARE(f.messages.last(), QStringLiteral("There is no apply to undo."));
    QCOMPARE(f.questions.size(), 3);
    qunsetenv("XDG_STATE_HOME");
  }
};

}  // namespace

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
