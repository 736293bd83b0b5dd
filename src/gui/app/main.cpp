#include <QApplication>

#include "gui/app/main_window.h"
#include "gui/app/screenshot_tour.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Stampwright"));
  stampwright::gui::TFMMain window;
  window.show();
  // A hidden switch for scripts/screenshots.sh: photograph every window, then leave.
  if (stampwright::gui::ScreenshotTourRequested()) stampwright::gui::StartScreenshotTour(window);
  return QApplication::exec();
}
