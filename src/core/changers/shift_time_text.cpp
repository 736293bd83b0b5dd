/*
 * Reads a time text as local time, turns it into an exact instant, shifts it with ShiftInstant and
 * writes the result back as a time text. The pieces overload only turns its text into amounts and
 * hands them to the first. Faults in reading, parsing or range reach the caller as exceptions.
 */
#include "core/changers/shift_time_text.h"

#include "core/catalogue/calendar.h"
#include "core/catalogue/time_text.h"
#include "core/changers/shift_instant.h"
#include "core/platform/time_zone.h"

namespace stampwright {

std::string ShiftTimeText(std::string_view baseText, const ShiftAmounts& amounts,
                          const RegionalSettings& settings, int currentYear) {
  const LocalDateTime base = ParseTimeText(baseText, settings, currentYear);
  platform::LocalTimeZone zone;
  // One zone object serves the reading, the shift and the writing, so all three apply the same
  // zone rules.
  const FileInstant instant{zone.ToUtcSeconds(WallSecondsOf(base)), 0};
  const std::optional<ShiftedInstant> shifted = ShiftInstant(instant, amounts, zone);
  if (!shifted) {
    throw ShiftRangeError("shifting '" + std::string(baseText) +
                          "' gives a date outside the years 1 to 9999");
  }
  return FileTimeToText(shifted->instant, settings, zone);
}

std::string ShiftTimeText(std::string_view baseText, std::string_view pieces, bool plus,
                          const RegionalSettings& settings, int currentYear) {
  // ParsePieces runs as an argument before the inner call's body, so a PieceAmountError is thrown
  // before the base text is read.
  return ShiftTimeText(baseText, ParsePieces(pieces, plus), settings, currentYear);
}

}  // namespace stampwright
