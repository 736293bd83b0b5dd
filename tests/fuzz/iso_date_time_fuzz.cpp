// A time given on the command line: ISO 8601 or a time text in the user's settings. The first
// byte picks the settings (fuzz_settings.h), the rest is the argument.

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "cli/iso_date_time.h"
#include "cli/time_argument.h"
#include "cli/usage_error.h"
#include "core/catalogue/time_text.h"
#include "core/platform/time_zone.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_settings.h"

using namespace stampwright;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kCurrentYear = 2026;
  const auto [settings, text] = fuzz::TakeSettings(data, size);

  try {
    if (const auto iso = cli::ParseIsoDateTime(text)) {
      fuzz::Require(IsValid(iso->fields), "an ISO date and time that reads is valid");
      fuzz::Require(
          !iso->offsetMinutes || (*iso->offsetMinutes > -24 * 60 && *iso->offsetMinutes < 24 * 60),
          "a zone offset stays within a day");
    }
  } catch (const cli::UsageError&) {
  }

  GivenTime given;
  try {
    given = cli::ReadTimeArgument(text, settings, kCurrentYear);
  } catch (const cli::UsageError&) {
    return 0;
  }
  // The text handed to the simple change must read back in the same settings, and be the text
  // the program makes of what it names.
  LocalDateTime local;
  try {
    local = ParseTimeText(given.text, settings, kCurrentYear);
  } catch (const TimeTextError&) {
    fuzz::Require(false, "the time text made from an argument reads back");
  }
  fuzz::Require(FormatDateTimeText(local, settings) == given.text,
                "the time text made from an argument is written as the program writes it");
  // A time with a zone comes with its instant, and its text is that instant's local time.
  if (given.instant) {
    static platform::LocalTimeZone zone;
    fuzz::Require(zone.ToWallSeconds(given.instant->seconds) == WallSecondsOf(local),
                  "the text of a zoned time is the local time of its instant");
  }
  return 0;
}
