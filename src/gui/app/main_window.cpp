#include "gui/app/main_window.h"

namespace stampwright::gui {

TFMMain::TFMMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Orvel Stampwright 3.0.8"));
  resize(900, 600);
}

}  // namespace stampwright::gui
