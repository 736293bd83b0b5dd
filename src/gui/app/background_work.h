#pragma once

#include <cstddef>
#include <functional>

#include <QString>

#include "core/catalogue/progress.h"

namespace stampwright::gui {

class WaitWindow;

// Runs long work on a worker thread while the wait window is shown: it stays painted, shows the
// live count that the work reports and offers Cancel; the other windows take no input meanwhile.
// Returns when the work has ended; an exception of the work is thrown again here. The work sees
// a cancel as its progress callback returning false.
class BackgroundWork {
 public:
  using CountText = std::function<QString(std::size_t done)>;

  // Returns whether the user asked to cancel.
  static bool Run(WaitWindow& wait, const std::function<void(const ProgressCallback&)>& work,
                  const CountText& countText);
};

}  // namespace stampwright::gui
