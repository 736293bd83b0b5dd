#pragma once

#include <QString>
#include <QStringList>

namespace stampwright::gui {

// What the program was started with: "stampwright [--help] [--version] [PATH...]".
struct ProgramArguments {
  bool help = false;
  bool version = false;
  QStringList paths;  // absolute, in the order given; added as if dropped on the window
  QString error;      // why the arguments cannot be taken; empty when they can
};

// Reads the arguments after the program's name (Qt's own options already taken out). A path may
// be relative to currentFolder or a file:// address, as file managers hand them over; "--" ends
// the options, so that a path may begin with "-".
ProgramArguments ReadProgramArguments(const QStringList& arguments, const QString& currentFolder);

// Whether the raw command line asks only for the help or the version, which are answered
// before any window exists (so also without a display).
bool AsksForHelpOrVersion(int argc, char** argv);

QString ProgramUsage();
QString ProgramVersionLine();

}  // namespace stampwright::gui
