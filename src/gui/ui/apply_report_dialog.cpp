/*
 * Builds the report shown after an apply. It has an icon (warning or information, chosen from
 * view.warning), the report text, and an OK button. When there are failures, it also has Copy and
 * Save buttons. Both buttons use FailureText, which lists every failure, not just the ones named
 * in the text. Saving goes through a replaceable file chooser and message sink, whose defaults are
 * a save dialog and a warning box.
 */
#include "gui/ui/apply_report_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QVBoxLayout>

namespace stampwright::gui {

ApplyReportDialog::ApplyReportDialog(ApplyReportView view, QWidget* parent)
    : QDialog(parent), view_(std::move(view)) {
  setObjectName(QStringLiteral("ApplyReport"));
  // Falls back to "Stampwright" when no application name has been set.
  setWindowTitle(QApplication::applicationName().isEmpty() ? QStringLiteral("Stampwright")
                                                           : QApplication::applicationName());
  // Default chooser and sink; SetFileChooser and SetMessageSink can replace them, for example to
  // avoid modal dialogs.
  chooseFile_ = [](QWidget* p) {
    return QFileDialog::getSaveFileName(p, QStringLiteral("Save the Failures"),
                                        QStringLiteral("failures.txt"),
                                        QStringLiteral("Text files (*.txt);;All files (*)"));
  };
  message_ = [](QWidget* p, const QString& text) {
    QMessageBox::warning(p, QStringLiteral("Stampwright"), text);
  };

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("ReportIcon"));
  // The icon is scaled to the size the style uses for message-box icons.
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()
                      ->standardIcon(view_.warning ? QStyle::SP_MessageBoxWarning
                                                   : QStyle::SP_MessageBoxInformation,
                                     nullptr, this)
                      .pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);
  text_ = new QLabel(view_.text, this);
  text_->setObjectName(QStringLiteral("ReportText"));
  // Plain text, so a path that contains < or & is shown as written and not read as markup.
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  copy_ = buttons->addButton(QStringLiteral("&Copy Failures"), QDialogButtonBox::ActionRole);
  copy_->setObjectName(QStringLiteral("CopyFailures"));
  copy_->setToolTip(QStringLiteral("Copy every failed path and its reason to the clipboard"));
  save_ = buttons->addButton(QStringLiteral("&Save Failures..."), QDialogButtonBox::ActionRole);
  save_->setObjectName(QStringLiteral("SaveFailures"));
  save_->setToolTip(QStringLiteral("Save every failed path and its reason to a text file"));
  // With an empty failure list, only OK remains.
  copy_->setVisible(!view_.failures.isEmpty());
  save_->setVisible(!view_.failures.isEmpty());
  connect(copy_, &QPushButton::clicked, this, &ApplyReportDialog::CopyFailures);
  connect(save_, &QPushButton::clicked, this, &ApplyReportDialog::SaveFailures);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(text_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // The dialog takes the size its layout asks for and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString ApplyReportDialog::Text() const { return text_->text(); }

QString ApplyReportDialog::FailureText() const {
  QString text;
  // Every failure is followed by a line break. For example, {"a: x", "b: y"} gives "a: x\nb: y\n",
  // and no failures gives an empty text.
  for (const QString& line : view_.failures) text += line + QLatin1Char('\n');
  return text;
}

void ApplyReportDialog::CopyFailures() { QGuiApplication::clipboard()->setText(FailureText()); }

void ApplyReportDialog::SaveFailures() {
  const QString path = chooseFile_(this);
  // An empty path means the user cancelled, so nothing is written and nothing is reported.
  if (path.isEmpty()) return;
  QSaveFile file(path);
  // The checks stop at the first step that fails. QSaveFile writes to a temporary file, and commit
  // puts it in place, so an existing file at the path is not left half-written. Any failure is
  // reported with the file's error text.
  if (!file.open(QIODevice::WriteOnly) || file.write(FailureText().toUtf8()) < 0 ||
      !file.commit()) {
    message_(
        this,
        QStringLiteral("The failures could not be saved to %1: %2").arg(path, file.errorString()));
  }
}

}  // namespace stampwright::gui
