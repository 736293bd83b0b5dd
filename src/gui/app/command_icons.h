#pragma once

#include <QIcon>
#include <QStyle>

namespace stampwright::gui {

// An icon of the desktop's icon theme by its freedesktop name, or the style's own standard icon
// where the theme has none.
QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback);

}  // namespace stampwright::gui
