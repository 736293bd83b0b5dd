/*
 * Builds the texts shown for entry times: it sets a preview together with the text made from its
 * instant, formats UTC offsets, and explains local times that a clock change repeats or skips.
 */
#include "core/catalogue/entry_times.h"

#include "core/catalogue/digit_text.h"

namespace stampwright {

void SetPreviewToInstant(FileEntry& entry, TimeKind kind, FileInstant instant,
                         const RegionalSettings& settings, platform::LocalTimeZone& zone) {
  entry.SetPreviewInstant(kind, instant, FileTimeToText(instant, settings, zone));
}

std::string UtcOffsetText(std::int64_t offsetSeconds) {
  std::string text = "UTC";
  if (offsetSeconds == 0) return text;
  text += offsetSeconds < 0 ? '-' : '+';
  // The sign is written first, then the size of the offset is split into hours and minutes, and
  // leftover seconds are dropped: -12600 gives 210 minutes, "UTC-03:30".
  const std::int64_t minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
  AppendZeroPadded(text, minutes / 60, 2);
  text += ':';
  AppendZeroPadded(text, minutes % 60, 2);
  return text;
}

std::string WallTimeNote(std::string_view text, const WallTimeInstant& reading,
                         const RegionalSettings& settings, platform::LocalTimeZone& zone) {
  std::string note;
  // A repeated local time names both offsets, while a skipped one shows the text of the instant
  // taken instead. Any other reading gives an empty note.
  if (reading.secondOccurrence) {
    note.append(text).append(" occurs twice here (the clocks go back that night); the first, at ");
    note += UtcOffsetText(zone.OffsetAt(reading.instant.seconds));
    note += ", is taken, not the second, at ";
    note += UtcOffsetText(zone.OffsetAt(reading.secondOccurrence->seconds));
  } else if (reading.skipped) {
    note.append(text).append(" does not occur here (the clocks go forward that night); ");
    note += FileTimeToText(reading.instant, settings, zone);
    note += " is taken";
  }
  return note;
}

}  // namespace stampwright
