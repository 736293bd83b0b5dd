/*
 * Runs the work on a std::thread while a nested QEventLoop keeps the GUI thread serving events; a
 * 50 ms timer copies the worker's latest count into the wait window and quits the loop once the
 * worker has set finished. The worker and the GUI share only atomics and the exception pointer.
 */
#include "gui/app/background_work.h"

#include <atomic>
#include <exception>
#include <thread>

#include <QEventLoop>
#include <QTimer>

#include "gui/ui/wait_window.h"

namespace stampwright::gui {

bool BackgroundWork::Run(WaitWindow& wait, const std::function<void(const ProgressCallback&)>& work,
                         const CountText& countText) {
  std::atomic<std::size_t> done{0};
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  // Written only by the worker and read only after join, which orders the two.
  std::exception_ptr failure;

  QEventLoop loop;
  QTimer poll;
  poll.setInterval(50);
  const auto showCount = [&] { wait.SetCountText(countText(done.load())); };
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    showCount();
    if (finished.load()) loop.quit();
  });
  const QMetaObject::Connection onCancel =
      QObject::connect(&wait, &WaitWindow::cancelRequested, &loop, [&] { cancel.store(true); });

  showCount();
  wait.SetCancelVisible(true);
  wait.ShowWaitWindow(true);

  const ProgressCallback progress = [&](std::size_t n) {
    done.store(n, std::memory_order_relaxed);
    return !cancel.load(std::memory_order_relaxed);
  };
  std::thread worker([&] {
    try {
      work(progress);
    } catch (...) {
      failure = std::current_exception();
    }
    finished.store(true);
  });
  poll.start();
  loop.exec();
  // The loop quits only after finished is set, so join waits just for the thread to return.
  worker.join();
  poll.stop();
  QObject::disconnect(onCancel);
  wait.ShowWaitWindow(false);
  wait.SetCountText(QString());
  if (failure) std::rethrow_exception(failure);
  return cancel.load();
}

}  // namespace stampwright::gui
