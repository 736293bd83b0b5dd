#pragma once

#include <functional>
#include <vector>

#include <QStyle>

class QWidget;

namespace stampwright::gui {

// One button of the command bar or the change-mode bar.
struct BarCommand {
  const char* name;                 // the widget's object name
  const char* caption;              // with "&" before the access key
  const char* icon;                 // freedesktop icon name
  QStyle::StandardPixmap fallback;  // the style's icon where the theme has none
  const char* tip;                  // what the command does, for the tooltip
  std::function<void()> run;
};

// The command bar ("Panel5"): 44 pixels high, the buttons 113 x 37 side by side from the left,
// each with a 32 x 32 icon beside its caption, wider where the caption needs it.
QWidget* MakeCommandBar(QWidget* parent, const std::vector<BarCommand>& commands);

}  // namespace stampwright::gui
