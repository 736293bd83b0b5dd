/*
 * Builds the dialog that asks for a folder to search, which time kinds to copy, and how to pair
 * list entries with the items found there, by name or by path. The folder comes from a replaceable
 * FolderChooser and is shown read-only in the box. accept refuses to close while that box is
 * blank. The getters turn the widgets into PerKind flags, a RelatedMatchRule and the folder as
 * path bytes.
 */
#include "gui/changers/copy_related_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "gui/ui/fit_contents.h"

namespace stampwright::gui {

CopyRelatedDialog::CopyRelatedDialog(QWidget* parent)
    : QDialog(parent), chooseFolder_([](QWidget* p) { return ChooseFolder(p, QDir::homePath()); }) {
  setObjectName(QStringLiteral("TfmFileChanger"));
  // Below the times to copy, the two ways of pairing entries with found items: 46 pixels more
  // than the dialog had before there was a choice.
  MakeFixedDialog(this, QStringLiteral("Copy file date from another file with the same name"), 353,
                  276);
  QFrame* panel = MakeBevelPanel(this, 10, 13, 335, 219);

  auto* label = new QLabel(QStringLiteral("Open folder to find files with the same name:"), panel);
  label->setObjectName(QStringLiteral("Label1"));
  label->setGeometry(10, 8, 315, 16);
  folderEdit_ = new QLineEdit(panel);
  folderEdit_->setObjectName(QStringLiteral("edFolder"));
  // Read-only, so the box only ever holds what the chooser returned, with native separators.
  folderEdit_->setReadOnly(true);
  folderEdit_->setGeometry(10, 28, 217, 24);
  button1_ = new QPushButton(QStringLiteral("Open Folder"), panel);
  button1_->setObjectName(QStringLiteral("Button1"));
  button1_->setGeometry(239, 27, 84, 25);
  // Not the button Enter presses: once a folder is chosen, Enter is for OK.
  button1_->setAutoDefault(false);
  connect(button1_, &QPushButton::clicked, this, [this] {
    const QString folder = chooseFolder_(this);
    // An empty result means the user cancelled, and the previous folder stays.
    if (folder.isEmpty()) return;
    folderEdit_->setText(QDir::toNativeSeparators(folder));
    // ok_ is only assigned later in the constructor, but this lambda runs only on a click, after
    // construction has finished.
    ok_->setFocus(Qt::OtherFocusReason);
  });

  auto* checkPanel = new QFrame(panel);
  checkPanel->setObjectName(QStringLiteral("Panel2"));
  checkPanel->setFrameShape(QFrame::Panel);
  checkPanel->setFrameShadow(QFrame::Raised);
  checkPanel->setLineWidth(1);
  checkPanel->setMidLineWidth(1);
  checkPanel->setGeometry(10, 60, 168, 105);
  const char* const captions[3] = {"Copy File Create Time", "Copy File Access Time",
                                   "Copy File Write Time"};
  const char* const names[3] = {"cbCreate", "cbAccess", "cbWrite"};
  for (int i = 0; i < 3; ++i) {
    checks_[i] = new QCheckBox(QString::fromLatin1(captions[i]), checkPanel);
    checks_[i]->setObjectName(QString::fromLatin1(names[i]));
    checks_[i]->setGeometry(10, 12 + 32 * i, 150, 21);
    // Create starts unchecked; Access and Write start checked.
    checks_[i]->setChecked(i != 0);
  }

  auto* memo = new QPlainTextEdit(panel);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  // The note's four lines are one sentence; it is wrapped to the box's width here.
  memo->setPlainText(QStringLiteral("   Automatically check files ") +
                     QStringLiteral("with the same name in the ") +
                     QStringLiteral("folder and copy file time from ") + QStringLiteral("it."));
  // Paints the read-only note in the tooltip colours of the dialog's palette.
  QPalette tip = memo->palette();
  tip.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
  tip.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
  memo->setPalette(tip);
  memo->setGeometry(184, 61, 145, 103);
  // NoFocus keeps the note out of the Tab chain.
  memo->setFocusPolicy(Qt::NoFocus);

  matchByName_ =
      new QRadioButton(QStringLiteral("Match by &name anywhere below the folder"), panel);
  matchByName_->setObjectName(QStringLiteral("rbMatchName"));
  matchByName_->setToolTip(
      QStringLiteral("Each checked entry takes the times of the last item of the same name found "
                     "anywhere below the folder"));
  matchByName_->setGeometry(10, 172, 315, 20);
  // Name matching is the default; both buttons have panel as their parent, so Qt's
  // auto-exclusivity keeps exactly one of them checked.
  matchByName_->setChecked(true);
  matchByPath_ = new QRadioButton(QStringLiteral("Match by &path below the folder"), panel);
  matchByPath_->setObjectName(QStringLiteral("rbMatchPath"));
  matchByPath_->setToolTip(
      QStringLiteral("Each checked entry takes the times of the item at the same path below the "
                     "folder as the entry has below its top folder in the list (for mirrored "
                     "trees)"));
  matchByPath_->setGeometry(10, 194, 315, 20);

  // Pairs the Create box with the note below the panel, the pair StartCreateTime hands its
  // arguments to.
  createRow_ = {checks_[0], MakeCreateNote(this, 10, 234, 175, 40)};
  const OkCancel buttons = MakeOkCancel(this, 187, 243);
  ok_ = buttons.ok;
  connect(buttons.ok, &QPushButton::clicked, this, &CopyRelatedDialog::accept);
  // Tab runs Open Folder, the three boxes, the two match buttons, OK, then Cancel.
  setTabOrder(button1_, checks_[0]);
  setTabOrder(checks_[0], checks_[1]);
  setTabOrder(checks_[1], checks_[2]);
  setTabOrder(checks_[2], matchByName_);
  setTabOrder(matchByName_, matchByPath_);
  setTabOrder(matchByPath_, buttons.ok);
  setTabOrder(buttons.ok, buttons.cancel);
  FitToContents(this);
}

void CopyRelatedDialog::accept() {
  // The text is trimmed, so a box holding only spaces counts as empty; message_ reports it and the
  // dialog stays open.
  if (folderEdit_->text().trimmed().isEmpty()) {
    message_(this, QStringLiteral("Please select folder first."));
    return;
  }
  QDialog::accept();
}

PerKind<bool> CopyRelatedDialog::GetTakePart() const {
  return {checks_[0]->isChecked(), checks_[1]->isChecked(), checks_[2]->isChecked()};
}

RelatedMatchRule CopyRelatedDialog::GetMatchRule() const {
  // Any state other than the path button being checked gives Name.
  return matchByPath_->isChecked() ? RelatedMatchRule::Path : RelatedMatchRule::Name;
}

std::string CopyRelatedDialog::GetFolder() const {
  // Reads back the text the chooser put there, native separators included.
  return PathBytes(TrimControls(folderEdit_->text()));
}

}  // namespace stampwright::gui
