#pragma once

#include <functional>
#include <string>

#include <QFont>
#include <QString>

class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace stampwright::gui {

// Creation times can be set only on some file systems (NTFS, SMB). The Create row of each change
// dialog starts checked when one of the checked entries can take one, and a note beside it says
// on which file systems it can be set; the window tells each dialog before it is shown. Until
// then it starts unchecked with this note.
inline const QString kCreateTimeNote = QStringLiteral(
    "Creation times can be set on NTFS and SMB only, so File Create Time starts unchecked.");

// The Create row's check box and its note.
struct CreateTimeRow {
  QCheckBox* check = nullptr;
  QLabel* note = nullptr;
  // Checks or unchecks the row (its pickers follow) and shows the note, also as its tooltip.
  void Start(bool checked, const QString& text) const;
};

// Shows a message over a dialog; replaceable so that tests never block on a message box.
using MessageSink = std::function<void(QWidget* parent, const QString& text)>;
MessageSink DefaultMessageSink();

// A raised and sunken panel as the dialogs use.
QFrame* MakeBevelPanel(QWidget* parent, int left, int top, int width, int height);
// The "&OK" and "&Cancel" buttons, 75 x 25, below the panel at the right.
struct OkCancel {
  QPushButton* ok;
  QPushButton* cancel;
};
OkCancel MakeOkCancel(QDialog* dialog, int okLeft, int top);
// The note that says whether and where the Create row's time can be set.
QLabel* MakeCreateNote(QWidget* parent, int left, int top, int width, int height);
// The fixed-size look shared by the change dialogs.
void MakeFixedDialog(QDialog* dialog, const QString& caption, int width, int height);

// The windows' font: "MS Sans Serif" 8 pt where it exists, otherwise the desktop's font at 8 pt.
QFont SmallFont(QFont base);

// The folder dialog of the program: folders only, starting in start (the home folder when start
// is empty or gone). An empty text when the user cancels.
QString ChooseFolder(QWidget* parent, const QString& start);

// Paths go to the core as the file system's own bytes.
std::string PathBytes(const QString& path);
// A text without leading and trailing spaces and control characters.
QString TrimControls(const QString& text);

}  // namespace stampwright::gui
