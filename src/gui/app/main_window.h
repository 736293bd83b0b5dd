#pragma once

#include <QMainWindow>

namespace stampwright::gui {

// The program's main window.
class TFMMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFMMain(QWidget* parent = nullptr);
};

}  // namespace stampwright::gui
