#include "gui/app/program_arguments.h"

#include <cstring>

#include <QDir>
#include <QUrl>

#include "generated/version.h"

namespace stampwright::gui {

ProgramArguments ReadProgramArguments(const QStringList& arguments, const QString& currentFolder) {
  ProgramArguments read;
  bool options = true;
  const QDir here(currentFolder);
  for (const QString& argument : arguments) {
    // After "--", every argument, even "-h" or "--help", is read as a path.
    if (options && argument == QStringLiteral("--")) {
      options = false;
    } else if (options &&
               (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))) {
      read.help = true;
    } else if (options && argument == QStringLiteral("--version")) {
      read.version = true;
    } else if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
      // Reading stops at the first unknown option; paths read before it stay in read.paths.
      read.error = QStringLiteral("unknown option '%1'").arg(argument);
      return read;
    } else if (argument.startsWith(QStringLiteral("file://"))) {
      const QUrl url(argument);
      const QString host = url.host();
      if (!url.isLocalFile() || (!host.isEmpty() && host != QStringLiteral("localhost"))) {
        read.error = QStringLiteral("'%1' is not a local file").arg(argument);
        return read;
      }
      read.paths << QDir::cleanPath(url.toLocalFile());
    } else if (!argument.isEmpty()) {
      read.paths << QDir::cleanPath(here.absoluteFilePath(argument));
    }
  }
  return read;
}

bool AsksForHelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // Stops at "--" so that a path named "--help" after it does not ask for help.
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
        std::strcmp(argv[i], "--version") == 0)
      return true;
  }
  return false;
}

QString ProgramUsage() {
  return QStringLiteral(
      "Usage: stampwright [OPTION]... [PATH]...\n"
      "\n"
      "Changes the creation, last-access and last-write times of many files and folders at\n"
      "once. Each PATH is added to the list as if it were dropped on the window: a folder with\n"
      "everything in it, a file on its own.\n"
      "\n"
      "  -h, --help     print this help and end\n"
      "      --version  print the version and end\n"
      "\n"
      "The command line companion is stampwright-cli (see stampwright-cli --help).\n");
}

QString ProgramVersionLine() { return QStringLiteral("stampwright " STAMPWRIGHT_VERSION "\n"); }

}  // namespace stampwright::gui
