/*
 * Builds a menu bar from a table. Each MenuOfItems becomes a menu, and each item with a null name
 * becomes a separator. Every other item becomes an action that is parented to owner, added to
 * owner as well as to its menu, and returned in table order with separators skipped.
 */
#include "gui/app/menu_table.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace stampwright::gui {

std::vector<QAction*> AddMenus(QMenuBar& bar, QWidget& owner,
                               const std::vector<MenuOfItems>& menus) {
  std::vector<QAction*> actions;
  for (const MenuOfItems& m : menus) {
    QMenu* menu = bar.addMenu(QString::fromLatin1(m.title));
    menu->setObjectName(QString::fromLatin1(m.name));
    for (const MenuItem& item : m.items) {
      if (item.name == nullptr) {
        menu->addSeparator();
        continue;
      }
      auto* action = new QAction(QString::fromLatin1(item.caption), &owner);
      action->setObjectName(QString::fromLatin1(item.name));
      action->setShortcuts(item.keys);
      if (item.tip != nullptr) {
        action->setToolTip(QString::fromLatin1(item.tip));
        action->setStatusTip(action->toolTip());
      }
      // Owner is the connection's context, so run stops being called once owner is destroyed.
      QObject::connect(action, &QAction::triggered, &owner, item.run);
      menu->addAction(action);
      owner.addAction(action);
      actions.push_back(action);
    }
  }
  return actions;
}

}  // namespace stampwright::gui
