#pragma once

#include <array>
#include <functional>
#include <string>

#include <QDialog>

#include "core/catalogue/time_kind.h"
#include "core/changers/piece_change.h"
#include "gui/ui/dialog_parts.h"

class QCheckBox;
class QLabel;
class QComboBox;

namespace stampwright::gui {

class PieceField;

// "Piece change file date": per time kind, whether it takes part, the direction and six amounts.
class ShiftTimesDialog : public QDialog {
  Q_OBJECT

 public:
  // Checks the values when OK is pressed: an empty text lets the dialog close, any other text is
  // shown and the dialog stays open.
  using AcceptCheck = std::function<QString(const ShiftTimesDialog&)>;

  explicit ShiftTimesDialog(QWidget* parent = nullptr);

  void SetAcceptCheck(AcceptCheck check) { check_ = std::move(check); }
  void SetMessageSink(MessageSink sink) { message_ = std::move(sink); }

  // Which kinds take part, and each row's shift: its direction and its pieces text.
  PerKind<bool> GetTakePart() const { return {Checked(0), Checked(1), Checked(2)}; }
  PerKind<KindShift> GetShifts() const {
    return {KindShift{Plus(0), Pieces(0)}, KindShift{Plus(1), Pieces(1)},
            KindShift{Plus(2), Pieces(2)}};
  }

  QCheckBox* CheckBox(int row) const { return rows_[row].check; }
  // Whether File Create Time starts checked, and the note that says where it can be set.
  void StartCreateTime(bool checked, const QString& note) const { createRow_.Start(checked, note); }
  QLabel* CreateNote() const { return createRow_.note; }
  QComboBox* SignBox(int row) const { return rows_[row].sign; }
  PieceField* Field(int row, int piece) const { return rows_[row].fields[piece]; }

  void accept() override;

 private:
  struct Row {
    QCheckBox* check;
    QComboBox* sign;
    std::array<PieceField*, 6> fields;
  };
  bool Checked(int row) const;
  bool Plus(int row) const;
  std::string Pieces(int row) const;

  std::array<Row, 3> rows_{};
  CreateTimeRow createRow_;
  AcceptCheck check_;
  MessageSink message_ = DefaultMessageSink();
};

}  // namespace stampwright::gui
