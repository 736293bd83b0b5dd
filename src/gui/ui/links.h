#pragma once

#include <QString>

namespace stampwright::gui {

// The product's web page and the maker's mail address. The project names no address of its own,
// so both stand under example.org.
inline const QString kWebSiteAddress = QStringLiteral("https://stampwright.example.org/");
inline const QString kMailAddress = QStringLiteral("stampwright@example.org");

// Hand the addresses to the desktop, which opens them with the user's browser or mail program.
// A desktop that cannot open them reports nothing; both return true.
bool OpenWebSite();
bool OpenMailLink();

}  // namespace stampwright::gui
