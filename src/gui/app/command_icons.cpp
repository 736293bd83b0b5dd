/*
 * QIcon::fromTheme returns its second argument, the application style's standard icon, when the
 * current theme has no icon of this name.
 */
#include "gui/app/command_icons.h"

#include <QApplication>

namespace stampwright::gui {

QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(themeName),
                          QApplication::style()->standardIcon(fallback));
}

}  // namespace stampwright::gui
