/*
 * Sets up the window's status bar, which statusBar() creates on first use, with one fixed-width
 * label panel; the label is returned so the caller can set its text.
 */
#include "gui/app/status_bar.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace stampwright::gui {

QLabel* MakeStatusBar(QMainWindow& window) {
  auto* panel = new QLabel(&window);
  panel->setObjectName(QStringLiteral("SBPanel"));
  panel->setFixedWidth(700);
  QStatusBar* bar = window.statusBar();
  bar->setObjectName(QStringLiteral("SB"));
  bar->setFixedHeight(19);
  bar->addWidget(panel);
  return panel;
}

}  // namespace stampwright::gui
