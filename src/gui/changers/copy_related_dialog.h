#pragma once

#include <array>
#include <functional>
#include <string>

#include <QDialog>

#include "core/catalogue/time_kind.h"
#include "core/changers/related_files.h"
#include "gui/ui/dialog_parts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace stampwright::gui {

// "Copy file date from another file with the same name": the folder to search and the times to
// copy.
class CopyRelatedDialog : public QDialog {
  Q_OBJECT

 public:
  // Asks the user for a folder; an empty text when the user cancels.
  using FolderChooser = std::function<QString(QWidget* parent)>;

  explicit CopyRelatedDialog(QWidget* parent = nullptr);

  void SetFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }
  void SetMessageSink(MessageSink sink) { message_ = std::move(sink); }

  PerKind<bool> GetTakePart() const;
  // How found items are paired with the entries: by name (the default) or by path.
  RelatedMatchRule GetMatchRule() const;
  QRadioButton* MatchByPathButton() const { return matchByPath_; }
  QRadioButton* MatchByNameButton() const { return matchByName_; }
  // The folder box without leading and trailing spaces and control characters, as path bytes.
  std::string GetFolder() const;

  QCheckBox* CheckBox(int row) const { return checks_[row]; }
  // Whether File Create Time starts checked, and the note that says where it can be set.
  void StartCreateTime(bool checked, const QString& note) const { createRow_.Start(checked, note); }
  QLabel* CreateNote() const { return createRow_.note; }
  QLineEdit* FolderBox() const { return folderEdit_; }
  QPushButton* OpenFolderButton() const { return button1_; }

  void accept() override;

 private:
  std::array<QCheckBox*, 3> checks_{};
  CreateTimeRow createRow_;
  QLineEdit* folderEdit_;
  QPushButton* button1_;
  QPushButton* ok_ = nullptr;
  QRadioButton* matchByName_;
  QRadioButton* matchByPath_;
  FolderChooser chooseFolder_;
  MessageSink message_ = DefaultMessageSink();
};

}  // namespace stampwright::gui
