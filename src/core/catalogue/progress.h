#pragma once

#include <cstddef>
#include <functional>

namespace stampwright {

// Told how many items long work has done so far; returns false to cancel the work. It is called
// once per item on the thread doing the work, so it should be cheap (store into an atomic, say).
using ProgressCallback = std::function<bool(std::size_t done)>;

}  // namespace stampwright
