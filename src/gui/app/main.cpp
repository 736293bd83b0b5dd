#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

#include "generated/version.h"
#include "gui/app/main_window.h"
#include "gui/app/program_arguments.h"

int main(int argc, char* argv[]) {
  using namespace stampwright::gui;
  // The help and the version need no window, nor a display to show one on.
  if (AsksForHelpOrVersion(argc, argv)) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const ProgramArguments asked = ReadProgramArguments(arguments, QDir::currentPath());
    if (!asked.error.isEmpty()) {
      std::fprintf(stderr, "stampwright: %s\n", qPrintable(asked.error));
      return 2;
    }
    std::fputs(qPrintable(asked.help ? ProgramUsage() : ProgramVersionLine()), stdout);
    return 0;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Stampwright"));
  QApplication::setApplicationVersion(QStringLiteral(STAMPWRIGHT_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("stampwright"));
  const ProgramArguments arguments =
      ReadProgramArguments(QApplication::arguments().mid(1), QDir::currentPath());
  if (!arguments.error.isEmpty()) {
    std::fprintf(stderr, "stampwright: %s\nTry 'stampwright --help'.\n",
                 qPrintable(arguments.error));
    return 2;
  }
  MainWindow window;
  window.show();
  // Paths given on the command line are added as if they were dropped on the window.
  if (!arguments.paths.isEmpty())
    QTimer::singleShot(0, &window,
                       [&window, &arguments] { window.AddDroppedPaths(arguments.paths); });
  return QApplication::exec();
}
