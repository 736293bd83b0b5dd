/*
 * Picks the colours of the list from a palette. A palette counts as dark when its base is darker
 * than its text by relative luminance. A light palette gets fixed light-blue colours, and a dark
 * one gets colours mixed linearly from its own base, highlight, button and text colours.
 */
#include "gui/ui/list_colours.h"

#include <cmath>

namespace stampwright::gui {

bool IsDarkPalette(const QPalette& palette) {
  return Luminance(palette.color(QPalette::Base)) < Luminance(palette.color(QPalette::Text));
}

QColor MixColours(const QColor& a, const QColor& b, double share) {
  const auto mix = [share](int x, int y) {
    // Each channel moves share of the way from a to b and is rounded; for example, 0 to 255 at
    // share 0.3 gives 76.5, which lround makes 77. Alpha is not carried over, so the mix is always
    // opaque.
    return static_cast<int>(std::lround(x + (y - x) * share));
  };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

double Luminance(const QColor& colour) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    // Undoes the screen's gamma for each channel before weighting: small values are linear, and
    // larger ones follow the 2.4 power curve of sRGB.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

ListColours ListColoursFor(const QPalette& palette) {
  ListColours c;
  // Only the dark case depends on the palette; the light case takes just its button text colour.
  if (!IsDarkPalette(palette)) {
    c.list = QColor(239, 243, 255);
    c.checkedRow = QColor(204, 234, 255);
    c.header = QColor(123, 170, 255);
    c.headerLine = QColor(90, 130, 210);
    c.headerText = palette.color(QPalette::ButtonText);
    c.grid = QColor(208, 214, 230);
    return c;
  }
  const QColor base = palette.color(QPalette::Base);
  const QColor highlight = palette.color(QPalette::Highlight);
  const QColor button = palette.color(QPalette::Button);
  c.list = base;
  c.checkedRow = MixColours(base, highlight, 0.3);
  c.header = MixColours(button, highlight, 0.4);
  c.headerLine = MixColours(button, highlight, 0.7);
  c.headerText = palette.color(QPalette::ButtonText);
  c.grid = MixColours(base, palette.color(QPalette::Text), 0.15);
  return c;
}

}  // namespace stampwright::gui
