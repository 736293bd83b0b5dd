/*
 * Hands the web page and the mailto link to the desktop; openUrl's result is ignored, so both
 * always return true.
 */
#include "gui/ui/links.h"

#include <QDesktopServices>
#include <QUrl>

namespace stampwright::gui {

bool OpenWebSite() {
  QDesktopServices::openUrl(QUrl(kWebSiteAddress));
  return true;
}

bool OpenMailLink() {
  QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + kMailAddress));
  return true;
}

}  // namespace stampwright::gui
