#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/catalogue/file_entry.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_text.h"
#include "core/platform/file_instant.h"
#include "core/platform/time_zone.h"

namespace stampwright {

// Sets preview kind of entry to an exact instant with the time text made from it
// (FileTimeToText): the list shows, sorts and compares that text, the apply writes the instant.
// Throws TimeRangeError, leaving the entry as it was, for an instant whose local date lies
// outside the years 1 to 9999.
void SetPreviewToInstant(FileEntry& entry, TimeKind kind, FileInstant instant,
                         const RegionalSettings& settings, platform::LocalTimeZone& zone);

// An offset from UTC as "UTC+02:00", "UTC-03:30"; "UTC" for none.
std::string UtcOffsetText(std::int64_t offsetSeconds);

// What to tell about a local time text that a clock change makes ambiguous (reading is what
// ReadWallTimeText found for it); empty when the text names exactly one instant. For example:
//   10/27/2024 02:30:00 occurs twice here (the clocks go back that night); the first, at
//   UTC+02:00, is taken, not the second, at UTC+01:00
//   03/31/2024 02:30:00 does not occur here (the clocks go forward that night); 03/31/2024
//   03:30:00 is taken
std::string WallTimeNote(std::string_view text, const WallTimeInstant& reading,
                         const RegionalSettings& settings, platform::LocalTimeZone& zone);

}  // namespace stampwright
