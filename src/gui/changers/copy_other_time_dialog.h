#pragma once

#include <array>

#include <QDialog>
#include "core/catalogue/time_kind.h"
#include "gui/ui/dialog_parts.h"

class QCheckBox;
class QLabel;
class QComboBox;

namespace stampwright::gui {

// "Copy file date from other Property": per time kind, whether it takes part and which of the
// two other times of the same file it is copied from.
class CopyOtherTimeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CopyOtherTimeDialog(QWidget* parent = nullptr);

  // Which kinds take part, and the kind each copies its time from.
  PerKind<bool> GetTakePart() const;
  // Sources as time-kind numbers (0 Create, 1 Access, 2 Write), never the row's own kind.
  PerKind<TimeKind> GetSources() const;

  QCheckBox* CheckBox(int row) const { return rows_[row].check; }
  // Whether File Create Time starts checked, and the note that says where it can be set.
  void StartCreateTime(bool checked, const QString& note) const { createRow_.Start(checked, note); }
  QLabel* CreateNote() const { return createRow_.note; }
  QComboBox* SourceBox(int row) const { return rows_[row].source; }

 private:
  struct Row {
    QCheckBox* check;
    QComboBox* source;
  };
  std::array<Row, 3> rows_{};
  CreateTimeRow createRow_;
};

}  // namespace stampwright::gui
