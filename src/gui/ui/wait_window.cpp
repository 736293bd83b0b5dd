/*
 * Provides the wait window shown during long work: a frameless, always-on-top, application-modal
 * tool window. It holds a title line, a text line set by callers, a count line, a Cancel button
 * and a self-painted animation. SearchAnimation advances its own frame on a timer and repaints.
 * The window is placed by hand, then fitted to its texts, and centred only on its first showing.
 * Cancel disables itself when clicked and is enabled again by the next showing, so cancelRequested
 * fires at most once per showing.
 */
#include "gui/ui/wait_window.h"

#include "gui/ui/dialog_parts.h"
#include "gui/ui/fit_contents.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtMath>

namespace stampwright::gui {

namespace {
// One loop takes 29 frames of 70 ms each, about 2 s.
constexpr int kFrames = 29;
constexpr int kFrameMs = 70;
}  // namespace

SearchAnimation::SearchAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  setFixedSize(80, 50);
  setAttribute(Qt::WA_TranslucentBackground);
  connect(timer_, &QTimer::timeout, this, [this] {
    // Wraps at kFrames, so the phase below stays short of a full turn and the sweep loops without
    // a jump.
    frame_ = (frame_ + 1) % kFrames;
    update();
  });
  timer_->start(kFrameMs);
}

void SearchAnimation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A folder.
  const QRectF folder(6, 14, 46, 30);
  p.setPen(QPen(QColor(150, 110, 20), 1));
  p.setBrush(QColor(240, 200, 90));
  p.drawRoundedRect(QRectF(6, 10, 18, 8), 2, 2);
  p.drawRoundedRect(folder, 3, 3);
  // A sheet of paper peeking out.
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(140, 140, 140), 1));
  p.drawRect(QRectF(14, 8, 28, 14));
  // The magnifier sweeps left and right over the folder.
  const double phase = 2.0 * M_PI * frame_ / kFrames;
  // x swings 18 px either side of 44 once per loop, and y bobs 6 px twice per loop; at frame 0 the
  // centre is (44, 30).
  const QPointF centre(44 + 18 * std::sin(phase), 24 + 6 * std::cos(2 * phase));
  p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap));
  // The handle is drawn before the lens, so the lens covers its inner end.
  p.drawLine(centre + QPointF(7, 7), centre + QPointF(15, 15));
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(QColor(200, 230, 255, 170));
  p.drawEllipse(centre, 9, 9);
}

WaitWindow::WaitWindow(QWidget* placeOver)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      placeOver_(placeOver),
      titleLabel_(new QLabel(this)),
      textLabel_(new QLabel(this)),
      count_(new QLabel(this)),
      cancel_(new QPushButton(tr("Cancel"), this)) {
  setObjectName(QStringLiteral("TWaitForm"));
  setFixedSize(376, 84);
  setFont(SmallFont(font()));
  setAutoFillBackground(true);
  // Fills the background evenly with the palette's button colour.
  setPalette(QPalette(palette().color(QPalette::Button)));
  // While shown, input to the other windows waits (the work itself runs on a worker thread).
  setWindowModality(Qt::ApplicationModal);

  auto* animation = new SearchAnimation(this);
  animation->move(8, 8);

  titleLabel_->setObjectName(QStringLiteral("Label1"));
  titleLabel_->setGeometry(103, 8, 266, 16);
  titleLabel_->setText(QStringLiteral("This will take a few minutes.Please be patient..."));

  textLabel_->setObjectName(QStringLiteral("Label2"));
  textLabel_->setGeometry(105, 28, 221, 16);
  textLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  textLabel_->setText(QStringLiteral("..."));

  count_->setObjectName(QStringLiteral("CountLabel"));
  count_->setGeometry(105, 52, 170, 22);
  count_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  cancel_->setObjectName(QStringLiteral("btnCancel"));
  cancel_->setGeometry(286, 52, 80, 24);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancel_->setEnabled(false);
    emit cancelRequested();
  });
  // Fitting runs once, after every text is set, so labels too narrow for the current font widen;
  // later texts do not refit the window.
  FitToContents(this);
}

void WaitWindow::ShowWaitWindow(bool visible) {
  if (!visible) {
    if (isVisible()) hide();
    return;
  }
  // placed_ is set even when there is no window to centre over, so a window given later through
  // SetPlaceOver is not used for centring.
  if (!placed_) {
    placed_ = true;
    if (placeOver_) {
      const QRect outer = placeOver_->frameGeometry();
      // Centres on the frame geometry, which includes the target's title bar.
      move(outer.left() + (outer.width() - width()) / 2,
           outer.top() + (outer.height() - height()) / 2);
    }
  }
  // A click on Cancel disabled it, so each showing offers it again.
  cancel_->setEnabled(true);
  show();
  raise();
  // repaint paints at once instead of queuing an update, so the window appears even while the
  // caller keeps the event loop busy.
  repaint();
}

void WaitWindow::SetWaitText(const QString& text) {
  textLabel_->setText(text);
  // A hidden window is not repainted; its new text shows on the next ShowWaitWindow.
  if (isVisible()) repaint();
}

void WaitWindow::SetCountText(const QString& text) { count_->setText(text); }

void WaitWindow::SetCancelVisible(bool visible) { cancel_->setVisible(visible); }

void WaitWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Without a frame of its own the window needs an edge to stand out from what lies below.
  QPainter p(this);
  p.setPen(palette().color(QPalette::Dark));
  // The rectangle is shrunk by one pixel at the right and bottom so that the one-pixel outline
  // falls inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

QString WaitWindow::WaitText() const { return textLabel_->text(); }

QString WaitWindow::CountText() const { return count_->text(); }

}  // namespace stampwright::gui
