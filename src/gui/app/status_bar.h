#pragma once

class QLabel;
class QMainWindow;

namespace stampwright::gui {

// Gives the window its status bar ("SB"), 19 pixels high, with one panel 700 pixels wide, and
// returns that panel.
QLabel* MakeStatusBar(QMainWindow& window);

}  // namespace stampwright::gui
