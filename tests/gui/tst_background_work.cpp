/*
 * Checks BackgroundWork::Run, which runs a work function on a thread other than the GUI one while
 * the WaitWindow shows a count text made by the formatter from each progress call. Cancel in the
 * window makes the progress callback return false, and Run then returns true. An exception thrown
 * by the work reaches Run's caller. In both cases the window ends up hidden.
 */
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "gui/app/background_work.h"
#include "gui/ui/wait_window.h"

using namespace stampwright;
using namespace stampwright::gui;

class TestBackgroundWork : public QObject {
  Q_OBJECT

 private slots:
  // The window shows the live count while the work runs off the GUI thread; Cancel reaches the
  // work through its progress callback.
  void liveCountAndCancel() {
    WaitWindow wait;
    QStringList seen;
    std::atomic<bool> onWorker{false};
    const auto gui = std::this_thread::get_id();
    // The timer fires on the GUI thread during Run, which shows that Run keeps handling GUI events
    // while the work runs.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      seen << wait.CountText();
      if (wait.CountText() == QStringLiteral("counted 500")) wait.CancelButton()->click();
    });
    watcher.start(10);
    std::size_t stoppedAt = 0;
    const bool cancelled = BackgroundWork::Run(
        wait,
        [&](const ProgressCallback& progress) {
          onWorker = std::this_thread::get_id() != gui;
          for (std::size_t i = 1;; ++i) {
            // Progress stops at 500, so "counted 500" stays on screen until the watcher sees it
            // and clicks Cancel. A false return is the cancel reaching the work.
            if (!progress(i < 500 ? i : 500)) {
              stoppedAt = i;
              return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
        },
        [](std::size_t n) { return QStringLiteral("counted %1").arg(n); });
    QVERIFY(cancelled);
    QVERIFY(onWorker);
    // The work may run a few more steps before Cancel reaches it, so only a lower bound holds.
    QVERIFY(stoppedAt >= 500);
    QVERIFY(seen.contains(QStringLiteral("counted 500")));
    QVERIFY(!wait.isVisible());
    QVERIFY(wait.CountText().isEmpty());
  }

  void anErrorOfTheWorkReachesTheCaller() {
    WaitWindow wait;
    bool caught = false;
    try {
      BackgroundWork::Run(
          wait, [](const ProgressCallback&) { throw std::runtime_error("disk gone"); },
          [](std::size_t) { return QString(); });
    } catch (const std::runtime_error& e) {
      // The same exception type and message must arrive, not a wrapper.
      caught = QString::fromLatin1(e.what()) == QStringLiteral("disk gone");
    }
    QVERIFY(caught);
    QVERIFY(!wait.isVisible());
  }
};

QTEST_MAIN(TestBackgroundWork)
#include "tst_background_work.moc"
