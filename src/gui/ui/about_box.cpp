/*
 * Builds the About box: a bold title with the version, and two clickable labels that call the web
 * and mail openers. The box has a fixed size and uses a 10-point font. The link colour follows the
 * palette.
 */
#include "gui/ui/about_box.h"

#include <QLabel>

#include "generated/version.h"
#include "gui/ui/fit_contents.h"
#include "gui/ui/links.h"
#include "gui/ui/list_colours.h"

namespace stampwright::gui {

namespace {

// Blue as the links of the box have always been; the desktop's own link colour on a dark theme,
// where that blue cannot be read.
QColor LinkColour(const QPalette& palette) {
  // The palette's own link colour is used when IsDarkPalette says the palette is dark; otherwise a
  // fixed pure blue is used.
  return IsDarkPalette(palette) ? palette.color(QPalette::Link) : QColor(0, 0, 255);
}

QLabel* LinkLabel(QWidget* parent, const QString& text, const QString& name, QRect geometry,
                  bool (*open)()) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // The "#" href is only a placeholder, because activation calls the given opener and ignores the
  // link target. The text is HTML-escaped, so characters such as & or < appear literally.
  label->setText(QStringLiteral("<a href=\"#\" style=\"color:%1\">%2</a>")
                     .arg(LinkColour(parent->palette()).name(), text.toHtmlEscaped()));
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setCursor(Qt::PointingHandCursor);
  QFont f = label->font();
  f.setPointSize(8);
  label->setFont(f);
  label->setGeometry(geometry);
  QObject::connect(label, &QLabel::linkActivated, label, [open] { open(); });
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFMAbout"));
  setWindowTitle(QStringLiteral("About Stampwright"));
  // A fixed-size dialog with only a close button in its title bar.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(292, 152);
  QFont f = font();
  f.setPointSize(10);
  setFont(f);

  titleLabel_ = new QLabel(this);
  titleLabel_->setObjectName(QStringLiteral("Label1"));
  QFont bold = f;
  bold.setBold(true);
  titleLabel_->setFont(bold);
  titleLabel_->setGeometry(54, 20, 230, 20);

  auto* webCaption = new QLabel(QStringLiteral("Web: "), this);
  webCaption->setObjectName(QStringLiteral("Label4"));
  webCaption->move(56, 75);
  // The caption is sized before its geometry is read, so the link starts 4 px past the caption's
  // actual right edge.
  webCaption->adjustSize();
  webLink_ = LinkLabel(this, kWebSiteAddress, QStringLiteral("Label5"),
                       QRect(webCaption->geometry().right() + 4, 75, 190, webCaption->height()),
                       &OpenWebSite);

  auto* mailCaption = new QLabel(QStringLiteral("Email: "), this);
  mailCaption->setObjectName(QStringLiteral("Label6"));
  mailCaption->move(58, 99);
  mailCaption->adjustSize();
  mailLink_ = LinkLabel(this, kMailAddress, QStringLiteral("Label7"),
                        QRect(mailCaption->geometry().right() + 4, 99, 180, mailCaption->height()),
                        &OpenMailLink);
  // The title is set again at every showing; here it gives the box its measure.
  titleLabel_->setText(QStringLiteral("Orvel Stampwright " STAMPWRIGHT_VERSION));
  FitToContents(this);
}

// Re-sets the title on every showing, so the version text is present whenever the box is shown.
void AboutBox::showEvent(QShowEvent* event) {
  titleLabel_->setText(QStringLiteral("Orvel Stampwright " STAMPWRIGHT_VERSION));
  QDialog::showEvent(event);
}

}  // namespace stampwright::gui
