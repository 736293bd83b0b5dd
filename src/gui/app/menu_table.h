#pragma once

#include <functional>
#include <vector>

#include <QKeySequence>
#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace stampwright::gui {

// One item of a menu; an item without a name is a separator.
struct MenuItem {
  const char* name = nullptr;     // the action's object name
  const char* caption = nullptr;  // with "&" before the access key
  QList<QKeySequence> keys;       // the first is shown in the menu
  const char* tip = nullptr;      // what the command does (tooltip and status tip)
  std::function<void()> run;
};

struct MenuOfItems {
  const char* name;   // the menu's object name
  const char* title;  // with "&" before the access key
  std::vector<MenuItem> items;
};

// Adds the menus to the bar, the actions to owner (so that their keys work in the whole window),
// and returns every action made, in menu order.
std::vector<QAction*> AddMenus(QMenuBar& bar, QWidget& owner,
                               const std::vector<MenuOfItems>& menus);

}  // namespace stampwright::gui
