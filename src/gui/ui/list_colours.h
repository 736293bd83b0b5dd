#pragma once

#include <QColor>
#include <QPalette>

namespace stampwright::gui {

// The colours of the list, its header and the change-mode bar. Under a light palette they are
// the program's light blue look; under a dark one they are mixed from the palette's own colours,
// so that text stays readable on every background.
struct ListColours {
  QColor list;        // the list's background and the change-mode bar's
  QColor checkedRow;  // the background of a checked row
  QColor header;      // the header's sections
  QColor headerLine;  // the lines between and below the sections
  QColor headerText;
  QColor grid;  // the cells' grid lines
};

// Whether the palette's text is lighter than its background (a dark theme).
bool IsDarkPalette(const QPalette& palette);

ListColours ListColoursFor(const QPalette& palette);

// a and b mixed: share 0 gives a, 1 gives b.
QColor MixColours(const QColor& a, const QColor& b, double share);

// Relative luminance (0 black .. 1 white) of a colour on a screen, as contrast rules measure it.
double Luminance(const QColor& colour);

}  // namespace stampwright::gui
