#pragma once

#include <array>
#include <functional>
#include <string>

#include <QDialog>

#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_kind.h"
#include "core/catalogue/time_text.h"
#include "gui/ui/dialog_parts.h"

class QCheckBox;
class QLabel;
class QDateEdit;
class QTimeEdit;

namespace stampwright::gui {

// Writes the text of a chosen date and time (always with its time part).
using DateTimeTextMaker = std::function<std::string(const LocalDateTime&)>;

// "Simple change file date": per time kind, whether it takes part and the date and time it gets.
class SimpleChangeDialog : public QDialog {
  Q_OBJECT

 public:
  SimpleChangeDialog(const RegionalSettings& settings, DateTimeTextMaker makeText,
                     QWidget* parent = nullptr);

  // Which kinds take part, and the time text each row gives.
  PerKind<bool> GetTakePart() const;
  PerKind<std::string> GetTexts() const { return {RowText(0), RowText(1), RowText(2)}; }

  QCheckBox* CheckBox(int row) const { return rows_[row].check; }
  // Whether File Create Time starts checked, and the note that says where it can be set.
  void StartCreateTime(bool checked, const QString& note) const { createRow_.Start(checked, note); }
  QLabel* CreateNote() const { return createRow_.note; }
  QDateEdit* DatePicker(int row) const { return rows_[row].date; }
  QTimeEdit* TimePicker(int row) const { return rows_[row].time; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Row {
    QCheckBox* check;
    QDateEdit* date;
    QTimeEdit* time;
  };
  std::string RowText(int row) const;

  std::array<Row, 3> rows_{};
  CreateTimeRow createRow_;
  DateTimeTextMaker makeText_;
};

}  // namespace stampwright::gui
