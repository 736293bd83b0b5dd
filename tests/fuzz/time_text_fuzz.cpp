// Time texts read in several regional settings and turned into file times: the first byte picks
// the settings (fuzz_settings.h), the rest is the text.

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/catalogue/time_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_settings.h"

using namespace stampwright;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone with summer time and a long history of offsets.
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::LocalTimeZone zone;
  static const int currentYear = LocalDateTimeOf(zone.NowWallSeconds()).year;
  const auto [settings, text] = fuzz::TakeSettings(data, size);

  LocalDateTime local;
  try {
    local = ParseTimeText(text, settings, currentYear);
  } catch (const TimeTextError&) {
    return 0;
  }
  fuzz::Require(IsValid(local), "a text that reads gives a valid date and time");

  // Whatever was read is shown again in the same settings, and that text reads back the same.
  for (const std::string& shown :
       {FormatTimeText(local, settings), FormatDateTimeText(local, settings)})
    fuzz::Require(ParseTimeText(shown, settings, currentYear) == local,
                  "the text made from what was read reads back to the same fields");

  // To a file time and back: the same wall time again, unless it lies in the hour that clocks
  // skip when they go forward.
  const FileInstant instant = TextToFileTime(text, settings, zone);
  fuzz::Require(instant.nanoseconds == 0, "a time text names whole seconds");
  const std::int64_t wall = WallSecondsOf(local);
  if (zone.ToWallSeconds(instant.seconds) == wall) {
    std::string back;
    try {
      back = FileTimeToText(instant, settings, zone);
    } catch (const TimeRangeError&) {
      fuzz::Require(false, "a file time made from a valid text can be shown");
    }
    fuzz::Require(back == FormatTimeText(local, settings),
                  "a file time made from a text is shown as that text");
  }
  return 0;
}
