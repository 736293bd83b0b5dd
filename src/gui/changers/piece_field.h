#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace stampwright::gui {

// A number field of the piece dialog: takes what is typed as typed (at most two characters, a
// minus sign allowed), while its up-down buttons step by one between 0 and an upper limit.
class PieceField : public QWidget {
  Q_OBJECT

 public:
  PieceField(int upperLimit, QWidget* parent = nullptr);

  QString Text() const;
  void SetText(const QString& text);
  QLineEdit* Edit() const { return edit_; }
  void StepBy(int steps);

 private:
  int upper_;
  QLineEdit* edit_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace stampwright::gui
