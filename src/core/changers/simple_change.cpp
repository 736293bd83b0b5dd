#include "core/changers/simple_change.h"

#include "core/catalogue/entry_times.h"
#include "core/catalogue/time_text.h"
#include "core/platform/time_zone.h"

namespace stampwright {

std::string SimpleChange(Catalogue& catalogue, const RegionalSettings& settings,
                         const PerKind<bool>& take, const PerKind<GivenTime>& times) {
  // Each kind's instant once, before any entry changes.
  platform::LocalTimeZone zone;
  PerKind<std::optional<FileInstant>> instants;
  PerKind<bool> localText;
  std::string notes;
  for (const TimeKind kind : kTimeKinds) {
    if (!take[kind]) continue;
    const GivenTime& given = times[kind];
    if (given.instant) {
      instants[kind] = given.instant;
      continue;
    }
    localText[kind] = true;
    try {
      const WallTimeInstant reading = ReadWallTimeText(given.text, settings, zone);
      instants[kind] = reading.instant;
      const std::string note = WallTimeNote(given.text, reading, settings, zone);
      if (!note.empty()) {
        if (!notes.empty()) notes += '\n';
        notes.append(KindName(kind)).append(" time ").append(note);
      }
    } catch (const TimeTextError&) {
      // Kept as text: the apply fails the entries it reaches with the conversion message.
    }
  }

  UpdateBracket bracket(catalogue);
  catalogue.WalkChecked([&](CatalogueNode& node) {
    FileEntry& e = node.entry;
    for (const TimeKind kind : kTimeKinds) {
      if (!take[kind]) continue;
      const std::string& text = times[kind].text;
      // A local time typed as the entry shows it is the time the file has, to the nanosecond.
      if (instants[kind] && !(localText[kind] && text == e.CurrentTime(kind)))
        e.SetPreviewInstant(kind, *instants[kind], text);
      else
        e.SetPreviewTime(kind, text);
    }
    e.PendingWrite = true;
  });
  catalogue.MarkDataChanged();
  return notes;
}

}  // namespace stampwright
