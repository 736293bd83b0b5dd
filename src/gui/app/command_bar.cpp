/*
 * Builds the command bar as a fixed-height panel of auto-raised tool buttons placed by absolute
 * geometry, each connected to its command, and then hands the bar to FitToContents.
 */
#include "gui/app/command_bar.h"

#include <QToolButton>
#include <QWidget>

#include "gui/app/command_icons.h"
#include "gui/ui/fit_contents.h"

namespace stampwright::gui {

QWidget* MakeCommandBar(QWidget* parent, const std::vector<BarCommand>& commands) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("Panel5"));
  bar->setFixedHeight(44);
  int left = 2;
  for (const BarCommand& c : commands) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(c.name));
    b->setText(QString::fromLatin1(c.caption));
    b->setIcon(ThemeIcon(c.icon, c.fallback));
    b->setToolTip(QString::fromLatin1(c.tip));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setGeometry(left, 2, 113, 37);
    // The bar is the connection's context object, so a command can run only while the bar exists.
    QObject::connect(b, &QToolButton::clicked, bar, c.run);
    // Each button is 113 wide with a 5-pixel gap, so button n starts at 2 + 118·n: 2, 120, 238 and
    // so on.
    left += 118;
  }
  FitToContents(bar);
  return bar;
}

}  // namespace stampwright::gui
