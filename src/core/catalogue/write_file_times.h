#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/catalogue/regional_settings.h"
#include "core/platform/file_system.h"

namespace stampwright {

// Time texts in the order Create, Access, Write.
using TimeTexts = std::array<std::string_view, 3>;

struct WriteOutcome {
  bool ok = false;
  std::string reason;  // why the file system did not take the times; empty when ok
};

// Writes the three preview times to the item at path. A kind whose preview equals its current
// text is left exactly as the file has it. A creation time that differs from the current one
// fails the entry ("creation time cannot be set on this file system") and nothing is written.
// A preview text that cannot be read throws TimeTextError before anything is written.
WriteOutcome WriteFileTimes(const std::string& path, const TimeTexts& previews,
                            const TimeTexts& current, const RegionalSettings& settings,
                            platform::FileSystem& fs);

}  // namespace stampwright
