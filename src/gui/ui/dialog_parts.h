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

// Linux has no call that sets a creation (birth) time, so the Create rows start unchecked and
// say why; the user may still check them (the apply then reports those entries as failed).
inline constexpr bool kCreateTimeSettable = false;
inline const QString kCreateTimeNote =
    QStringLiteral("Linux cannot set creation times, so File Create Time starts unchecked.");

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
// The note that explains why the Create row starts unchecked.
QLabel* MakeCreateNote(QWidget* parent, int left, int top, int width, int height);
// The fixed-size look shared by the change dialogs.
void MakeFixedDialog(QDialog* dialog, const QString& caption, int width, int height);

// The windows' font: "MS Sans Serif" 8 pt where it exists, otherwise the desktop's font at 8 pt.
QFont SmallFont(QFont base);

// Paths go to the core as the file system's own bytes.
std::string PathBytes(const QString& path);
// A text without leading and trailing spaces and control characters.
QString TrimControls(const QString& text);

}  // namespace stampwright::gui
