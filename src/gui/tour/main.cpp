/*
 * Entry point of the screenshot program: it runs the main window under the screenshot tour until
 * the tour quits.
 */
#include <QApplication>

#include <cstdio>

#include "gui/app/main_window.h"
#include "gui/tour/screenshot_tour.h"

// Photographs every window of the program (scripts/screenshots.sh), then ends.
int main(int argc, char* argv[]) {
  // The folder is checked before QApplication exists, so a missing setting ends the program with
  // code 2 and opens no window.
  if (qEnvironmentVariable("STAMPWRIGHT_SCREENSHOTS").isEmpty()) {
    std::fputs(
        "stampwright-screenshots: set STAMPWRIGHT_SCREENSHOTS to the folder for the pictures\n",
        stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Stampwright"));
  stampwright::gui::MainWindow window;
  window.show();
  stampwright::gui::StartScreenshotTour(window);
  return QApplication::exec();
}
