#include "core/platform/file_system.h"

namespace stampwright::platform {
// Filled in with the statx / utimensat implementation.
}  // namespace stampwright::platform
