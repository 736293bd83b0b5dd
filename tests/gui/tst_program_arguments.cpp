// The program's command line: paths to add as if dropped, --help and --version.

#include <QTest>

#include "gui/app/program_arguments.h"

using namespace stampwright::gui;

// Each slot feeds fixed argument lists to the reading functions and checks every field they
// return.
class TestProgramArguments : public QObject {
  Q_OBJECT

 private slots:
  // Relative paths resolve against here, so "../b c.txt" from /home/u/work gives /home/u/b c.txt.
  // A file URL's percent escapes decode into the path. An https address is treated as a relative
  // path. A file URL naming another host is refused with an error.
  void pathsOptionsAndMistakes() {
    const QString here = QStringLiteral("/home/u/work");
    const struct {
      QStringList given;
      bool help, version;
      QStringList paths;
      QString error;
    } cases[] = {
        {{}, false, false, {}, {}},
        {{"Photos", "/tmp/a.jpg", "../b c.txt"},
         false,
         false,
         {"/home/u/work/Photos", "/tmp/a.jpg", "/home/u/b c.txt"},
         {}},
        {{"file:///home/u/Bilder/%C3%BC.jpg"}, false, false, {"/home/u/Bilder/ü.jpg"}, {}},
        {{"--help"}, true, false, {}, {}},
        {{"-h", "x"}, true, false, {"/home/u/work/x"}, {}},
        {{"--version"}, false, true, {}, {}},
        {{"--", "-dash.txt", "--help"},
         false,
         false,
         {"/home/u/work/-dash.txt", "/home/u/work/--help"},
         {}},
        {{"--frobnicate", "x"}, false, false, {}, "unknown option '--frobnicate'"},
        {{"https://example.org/a"}, false, false, {"/home/u/work/https:/example.org/a"}, {}},
        {{"file://server/share/a"},
         false,
         false,
         {},
         "'file://server/share/a' is not a local file"},
    };
    for (const auto& c : cases) {
      const ProgramArguments read = ReadProgramArguments(c.given, here);
      // The joined arguments label the two flag checks, because a failing boolean alone would not
      // show which case broke.
      const QString what = c.given.join(QLatin1Char(' '));
      QVERIFY2(read.help == c.help, qPrintable(what));
      QVERIFY2(read.version == c.version, qPrintable(what));
      QCOMPARE(read.paths, c.paths);
      QCOMPARE(read.error, c.error);
    }
    // Only the first line of the usage text is pinned, while the version line must match in full,
    // including its final newline.
    QVERIFY(ProgramUsage().startsWith(QStringLiteral("Usage: stampwright [OPTION]... [PATH]...")));
    QCOMPARE(ProgramVersionLine(), QStringLiteral("stampwright 3.0.8\n"));
  }

  // Help or version options count only before "--", wherever they stand; "x -h" is answered, but
  // "-- --help" is not.
  void onlyHelpOrVersionBeforeTheEndOfOptionsIsAnsweredWithoutAWindow() {
    const struct {
      QList<QByteArray> args;
      bool answered;
    } cases[] = {
        {{"stampwright"}, false},
        {{"stampwright", "a.txt"}, false},
        {{"stampwright", "--version"}, true},
        {{"stampwright", "x", "-h"}, true},
        {{"stampwright", "--", "--help"}, false},
    };
    for (const auto& c : cases) {
      std::vector<char*> argv;
      // The byte arrays are copied into a mutable list so that data() gives non-const char
      // pointers, which stay valid while argv is in use.
      QList<QByteArray> copies = c.args;
      for (QByteArray& a : copies) argv.push_back(a.data());
      QCOMPARE(AsksForHelpOrVersion(static_cast<int>(argv.size()), argv.data()), c.answered);
    }
  }
};

QTEST_MAIN(TestProgramArguments)
#include "tst_program_arguments.moc"
