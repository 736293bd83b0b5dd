#pragma once

#include <QDialog>

class QLabel;

namespace stampwright::gui {

// The About box: the product's name and version and the two links.
class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);

  QLabel* TitleLabel() const { return titleLabel_; }
  QLabel* WebLink() const { return webLink_; }
  QLabel* MailLink() const { return mailLink_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* titleLabel_;
  QLabel* webLink_;
  QLabel* mailLink_;
};

}  // namespace stampwright::gui
