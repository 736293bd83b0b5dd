#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/catalogue/file_instant.h"
#include "core/catalogue/regional_settings.h"

namespace stampwright {

// A text that is not a valid date and time; the message is "'<text>' is not a valid date and time".
class TimeTextError : public std::runtime_error {
 public:
  explicit TimeTextError(std::string_view text);
};

// Calendar fields of a local date and time (whole seconds).
struct LocalDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The time text of a local date and time: the date always, then one space and the time of day
// unless it is exactly midnight.
std::string FormatTimeText(const LocalDateTime& local, const RegionalSettings& settings);
// The same, always with the time part (midnight written out), as the change dialogs show it.
std::string FormatDateTimeText(const LocalDateTime& local, const RegionalSettings& settings);

// Reads a time text by the reading rules; one- and two-digit years fall in the 100-year window
// around currentYear. Throws TimeTextError.
LocalDateTime ParseTimeText(std::string_view text, const RegionalSettings& settings,
                            int currentYear);

// File time (UTC) to time text in the local zone, with the zone's rules at that date.
std::string FileTimeToText(FileInstant instant, const RegionalSettings& settings);
// Time text to file time (UTC); throws TimeTextError.
FileInstant TextToFileTime(std::string_view text, const RegionalSettings& settings);

}  // namespace stampwright
