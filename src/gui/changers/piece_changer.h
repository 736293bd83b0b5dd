#pragma once

#include <array>
#include <functional>
#include <string>

#include <QDialog>

#include "gui/changers/dialog_parts.h"

class QCheckBox;
class QComboBox;

namespace stampwright::gui {

class PieceField;

// "Piece change file date": per time kind, whether it takes part, the direction and six amounts.
class TfmPieceChanger : public QDialog {
  Q_OBJECT

 public:
  // Checks the values when OK is pressed: an empty text lets the dialog close, any other text is
  // shown and the dialog stays open.
  using AcceptCheck = std::function<QString(const TfmPieceChanger&)>;

  explicit TfmPieceChanger(QWidget* parent = nullptr);

  void SetAcceptCheck(AcceptCheck check) { check_ = std::move(check); }
  void SetMessageSink(MessageSink sink) { message_ = std::move(sink); }

  bool GetCreateChecked() const { return Checked(0); }
  bool GetAccessChecked() const { return Checked(1); }
  bool GetWriteChecked() const { return Checked(2); }
  bool GetCreatePlus() const { return Plus(0); }
  bool GetAccessPlus() const { return Plus(1); }
  bool GetWritePlus() const { return Plus(2); }
  std::string GetCreatePieces() const { return Pieces(0); }
  std::string GetAccessPieces() const { return Pieces(1); }
  std::string GetWritePieces() const { return Pieces(2); }

  QCheckBox* CheckBox(int row) const { return rows_[row].check; }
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
  AcceptCheck check_;
  MessageSink message_ = DefaultMessageSink();
};

}  // namespace stampwright::gui
