#pragma once

class QWidget;

namespace stampwright::gui {

// Fits a window whose widgets are placed by hand to the texts they hold in the current font:
// a label, a button, a check box, a drop-down list or a date picker narrower than its text
// grows, and so does a wrapped note or a read-only text box too low for its lines. Each growth
// moves the widgets to its right (or below it) along, and the panels and the window grow to
// hold their contents with the margins they had. Nothing shrinks and nothing else moves, so a
// window whose texts fit stays exactly as placed.
void FitToContents(QWidget* window);

// The width a widget needs to show its text whole (0 for widgets without one of their own).
int WidthForText(const QWidget* widget);
// The height a widget needs at its width to show all its lines (0 when its height is not
// decided by its text).
int HeightForText(const QWidget* widget);

}  // namespace stampwright::gui
