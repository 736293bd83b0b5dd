#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace stampwright::gui {

// A small looping animation of a magnifier sweeping over a folder, painted by the widget itself.
class SearchAnimation : public QWidget {
  Q_OBJECT

 public:
  explicit SearchAnimation(QWidget* parent = nullptr);
  int Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer* timer_;
  int frame_ = 0;
};

// The wait window: borderless, above other windows, shown while long work runs. It shows a
// second line that callers set, a live count of the items handled so far and a Cancel button.
class WaitWindow : public QWidget {
  Q_OBJECT

 public:
  explicit WaitWindow(QWidget* placeOver = nullptr);

  // The window the first showing is centred over.
  void SetPlaceOver(QWidget* window) { placeOver_ = window; }

  // Shows the window (placed over the main window the first time only) and paints it at once,
  // or hides it; hiding a hidden window does nothing.
  void ShowWaitWindow(bool visible);
  // Sets the second line and paints it at once.
  void SetWaitText(const QString& text);
  // Sets the live count line ("12,345 items"); an empty text hides the line.
  void SetCountText(const QString& text);
  // Whether Cancel is offered.
  void SetCancelVisible(bool visible);

  QString WaitText() const;
  QString CountText() const;
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  void cancelRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<QWidget> placeOver_;
  bool placed_ = false;
  QLabel* titleLabel_;
  QLabel* textLabel_;
  QLabel* count_;
  QPushButton* cancel_;
};

}  // namespace stampwright::gui
