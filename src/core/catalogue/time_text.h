#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/catalogue/calendar.h"
#include "core/catalogue/regional_settings.h"
#include "core/platform/file_instant.h"
#include "core/platform/time_zone.h"

namespace stampwright {

// A text that is not a valid date and time; the message is "'<text>' is not a valid date and time".
// Dates outside the years 1 to 9999 are not valid either.
class TimeTextError : public std::runtime_error {
 public:
  explicit TimeTextError(std::string_view text);
};

// A file time whose local date lies outside the years 1 to 9999, which no time text can hold.
class TimeRangeError : public std::range_error {
 public:
  explicit TimeRangeError(const FileInstant& instant);
};

// The time text of a local date and time: the date always, then one space and the time of day
// unless it is exactly midnight. Years have four digits, whatever the settings.
std::string FormatTimeText(const LocalDateTime& local, const RegionalSettings& settings);
// The same, always with the time part (midnight written out), as the change dialogs show it.
std::string FormatDateTimeText(const LocalDateTime& local, const RegionalSettings& settings);

// Reads a time text by the reading rules; one- and two-digit years fall in the 100-year window
// from 50 years before currentYear to 49 years after it; a time alone is that time on
// 30 December 1899. Milliseconds are accepted and dropped. Throws TimeTextError.
LocalDateTime ParseTimeText(std::string_view text, const RegionalSettings& settings,
                            int currentYear);

// File time (UTC) to time text in the local zone, with the zone's rules at that date; whole
// seconds (finer parts are dropped, not rounded). Throws TimeRangeError.
std::string FileTimeToText(FileInstant instant, const RegionalSettings& settings,
                           platform::LocalTimeZone& zone);
// The local wall-clock seconds whose text FileTimeToText gives:
// FileTimeToText(instant, settings, zone) is FormatTimeText(LocalDateTimeOf(wall), settings).
// Throws TimeRangeError as FileTimeToText does.
std::int64_t FileTimeWallSeconds(FileInstant instant, platform::LocalTimeZone& zone);
// Time text to file time (UTC), nanoseconds zero; throws TimeTextError. A local time that occurs
// twice (when clocks go back) gives its first occurrence; one that never occurs (when clocks go
// forward) lands as far past the change as it lies past the start of the gap.
FileInstant TextToFileTime(std::string_view text, const RegionalSettings& settings,
                           platform::LocalTimeZone& zone);

// A time text read as TextToFileTime reads it, with what made it ambiguous.
struct WallTimeInstant {
  FileInstant instant;                          // what TextToFileTime gives
  std::optional<FileInstant> secondOccurrence;  // set when the local time occurs twice
  bool skipped = false;                         // the local time never occurs
};
WallTimeInstant ReadWallTimeText(std::string_view text, const RegionalSettings& settings,
                                 platform::LocalTimeZone& zone);

// The same in the zone in force now; for single conversions. Many conversions in a row are
// cheaper through one LocalTimeZone.
std::string FileTimeToText(FileInstant instant, const RegionalSettings& settings);
FileInstant TextToFileTime(std::string_view text, const RegionalSettings& settings);

}  // namespace stampwright
