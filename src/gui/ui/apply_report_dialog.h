#pragma once

#include <functional>

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace stampwright::gui {

// What the report of an apply shows.
struct ApplyReportView {
  QString text;          // the report: counts, then the first failures
  QStringList failures;  // every failure, "path: reason"
  bool warning = false;  // something failed or was not visited
};

// The closing report of an apply: the counts with an information icon, or with a warning icon
// when entries failed; every failure can be copied to the clipboard or saved to a text file,
// not only the few that the text names.
class ApplyReportDialog : public QDialog {
  Q_OBJECT

 public:
  // Asks where to save the failures; an empty text when the user cancels.
  using FileChooser = std::function<QString(QWidget* parent)>;
  using MessageSink = std::function<void(QWidget* parent, const QString& text)>;

  explicit ApplyReportDialog(ApplyReportView view, QWidget* parent = nullptr);

  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void SetMessageSink(MessageSink sink) { message_ = std::move(sink); }

  const ApplyReportView& View() const { return view_; }
  QString Text() const;
  bool ShowsWarning() const { return view_.warning; }
  QPushButton* CopyButton() const { return copy_; }
  QPushButton* SaveButton() const { return save_; }

  // Every failure, one per line, ending in a line break.
  QString FailureText() const;
  void CopyFailures();
  // Saves to the file the chooser gives; tells the user when that fails.
  void SaveFailures();

 private:
  ApplyReportView view_;
  QLabel* text_;
  QPushButton* copy_;
  QPushButton* save_;
  FileChooser chooseFile_;
  MessageSink message_;
};

}  // namespace stampwright::gui
