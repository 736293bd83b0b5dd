#pragma once

#include <QDialog>

class QLabel;

namespace stampwright::gui {

// The About box: the product's name and version and the two links.
class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);

  QLabel* TitleLabel() const { return label1_; }
  QLabel* WebLink() const { return label5_; }
  QLabel* MailLink() const { return label7_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* label1_;
  QLabel* label5_;
  QLabel* label7_;
};

}  // namespace stampwright::gui
