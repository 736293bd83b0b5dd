#pragma once

#include <array>

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace stampwright::gui {

// "Copy file date from other Property": per time kind, whether it takes part and which of the
// two other times of the same file it is copied from.
class TfmPropChanger : public QDialog {
  Q_OBJECT

 public:
  explicit TfmPropChanger(QWidget* parent = nullptr);

  bool GetCreateChecked() const;
  bool GetAccessChecked() const;
  bool GetWriteChecked() const;
  // Sources as time-kind numbers (0 Create, 1 Access, 2 Write), never the row's own kind.
  int GetCreateSource() const;
  int GetAccessSource() const;
  int GetWriteSource() const;

  QCheckBox* CheckBox(int row) const { return rows_[row].check; }
  QComboBox* SourceBox(int row) const { return rows_[row].source; }

 private:
  struct Row {
    QCheckBox* check;
    QComboBox* source;
  };
  std::array<Row, 3> rows_{};
};

}  // namespace stampwright::gui
