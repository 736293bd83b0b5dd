/*
 * Shared building blocks for the fixed-layout dialogs: a raised panel, an OK/Cancel pair, the
 * Create-time note, the fixed-size setup and its small font. It also holds helpers for choosing a
 * folder, turning a path into local file-name bytes and trimming control characters.
 */
#include "gui/ui/dialog_parts.h"

#include "gui/ui/fit_contents.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace stampwright::gui {

MessageSink DefaultMessageSink() {
  return [](QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("Stampwright"), text);
  };
}

QFrame* MakeBevelPanel(QWidget* parent, int left, int top, int width, int height) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setLineWidth(1);
  panel->setMidLineWidth(1);
  panel->setGeometry(left, top, width, height);
  return panel;
}

OkCancel MakeOkCancel(QDialog* dialog, int okLeft, int top) {
  auto* ok = new QPushButton(QStringLiteral("&OK"), dialog);
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setGeometry(okLeft, top, 75, 25);
  // OK is the default button, so Enter presses it.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
  cancel->setObjectName(QStringLiteral("BitBtn2"));
  // Cancel sits 83 px right of OK: OK's 75 px width plus an 8 px gap.
  cancel->setGeometry(okLeft + 83, top, 75, 25);
  // Only Cancel is wired here, to reject. The caller connects OK, so it can run its own checks
  // first.
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return {ok, cancel};
}

QLabel* MakeCreateNote(QWidget* parent, int left, int top, int width, int height) {
  auto* note = new QLabel(kCreateTimeNote, parent);
  note->setObjectName(QStringLiteral("CreateTimeNote"));
  note->setWordWrap(true);
  note->setGeometry(left, top, width, height);
  // A quieter text than the labels', in whatever colours the desktop uses.
  QPalette p = note->palette();
  // The note takes its text colour from the palette's placeholder colour.
  p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
  note->setPalette(p);
  note->setToolTip(kCreateTimeNote);
  return note;
}

void CreateTimeRow::Start(bool checked, const QString& text) const {
  check->setChecked(checked);
  note->setText(text);
  note->setToolTip(text);
  FitToContents(note->window());  // a longer note may need more lines
}

void MakeFixedDialog(QDialog* dialog, const QString& caption, int width, int height) {
  dialog->setWindowTitle(caption);
  dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  dialog->setFixedSize(width, height);
  dialog->setFont(SmallFont(dialog->font()));
}

QFont SmallFont(QFont base) {
  // Tries the listed families in order, with the base font's own family as the last fallback.
  base.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans"), base.family()});
  base.setPointSize(8);
  return base;
}

QString ChooseFolder(QWidget* parent, const QString& start) {
  // Opens at the given folder only if the text is non-empty and the folder exists; otherwise it
  // opens at the home folder. The dialog returns an empty text when cancelled.
  const QString from = !start.isEmpty() && QDir(start).exists() ? start : QDir::homePath();
  return QFileDialog::getExistingDirectory(parent, QString(), from, QFileDialog::ShowDirsOnly);
}

// Uses Qt's local file-name encoding, which gives the bytes the file system expects for this path.
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Strips every code unit at or below 0x20 from both ends, which covers controls and the space. For
// example, " \ta b\n" keeps indices 2 to 4 and gives "a b". A text made only of such characters
// gives an empty text.
QString TrimControls(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text.at(begin).unicode() <= 0x20) ++begin;
  while (end > begin && text.at(end - 1).unicode() <= 0x20) --end;
  return text.mid(begin, end - begin);
}

}  // namespace stampwright::gui
