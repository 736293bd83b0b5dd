/*
 * A spin field made of a two-character line edit with up and down arrow buttons beside it. The
 * edit accepts whatever is typed. The buttons read the current number, step it by one and keep it
 * between 0 and the limit given at construction.
 */
#include "gui/changers/piece_field.h"

#include <algorithm>

#include <QLineEdit>
#include <QToolButton>

namespace stampwright::gui {

PieceField::PieceField(int upperLimit, QWidget* parent)
    : QWidget(parent),
      upper_(upperLimit),
      edit_(new QLineEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
  setFixedSize(45, 22);
  edit_->setMaxLength(2);
  edit_->setText(QStringLiteral("0"));
  edit_->setGeometry(0, 0, 29, 22);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setGeometry(30, 0, 15, 11);
  down_->setGeometry(30, 11, 15, 11);
  up_->setAutoRepeat(true);
  down_->setAutoRepeat(true);
  up_->setFocusPolicy(Qt::NoFocus);
  down_->setFocusPolicy(Qt::NoFocus);
  // The arrow buttons take no focus, so Tab and any focus request given to the field go straight
  // to the edit.
  setFocusProxy(edit_);
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

QString PieceField::Text() const { return edit_->text(); }

void PieceField::SetText(const QString& text) { edit_->setText(text); }

// Text that does not parse counts as 0. With a limit of 59, "58" goes to 59 on +1 and then stays
// at 59, while "-5" goes to 0 on +1 because -4 is clamped.
void PieceField::StepBy(int steps) {
  bool ok = false;
  int value = edit_->text().trimmed().toInt(&ok);
  if (!ok) value = 0;
  value = std::clamp(value + steps, 0, upper_);
  edit_->setText(QString::number(value));
}

}  // namespace stampwright::gui
