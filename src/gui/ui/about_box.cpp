#include "gui/ui/about_box.h"

#include <QLabel>

#include "generated/version.h"
#include "gui/ui/links.h"

namespace stampwright::gui {

namespace {

QLabel* LinkLabel(QWidget* parent, const QString& text, const QString& name, QRect geometry,
                  bool (*open)()) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setText(
      QStringLiteral("<a href=\"#\" style=\"color:#0000ff\">%1</a>").arg(text.toHtmlEscaped()));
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
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(292, 152);
  QFont f = font();
  f.setPointSize(10);
  setFont(f);

  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  QFont bold = f;
  bold.setBold(true);
  label1_->setFont(bold);
  label1_->setGeometry(54, 20, 230, 20);

  auto* label4 = new QLabel(QStringLiteral("Web: "), this);
  label4->setObjectName(QStringLiteral("Label4"));
  label4->move(56, 75);
  label4->adjustSize();
  label5_ =
      LinkLabel(this, kWebSiteAddress, QStringLiteral("Label5"),
                QRect(label4->geometry().right() + 4, 75, 190, label4->height()), &OpenWebSite);

  auto* label6 = new QLabel(QStringLiteral("Email: "), this);
  label6->setObjectName(QStringLiteral("Label6"));
  label6->move(58, 99);
  label6->adjustSize();
  label7_ =
      LinkLabel(this, kMailAddress, QStringLiteral("Label7"),
                QRect(label6->geometry().right() + 4, 99, 180, label6->height()), &OpenMailLink);
}

void AboutBox::showEvent(QShowEvent* event) {
  label1_->setText(QStringLiteral("Orvel Stampwright " STAMPWRIGHT_VERSION));
  QDialog::showEvent(event);
}

}  // namespace stampwright::gui
