#pragma once

#include <optional>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_kind.h"
#include "core/platform/file_instant.h"

namespace stampwright {

// A time that a simple change gives: the text the previews show and, when it names an exact
// instant (a time given with its zone), that instant, made into text by FileTimeToText. Without
// an instant the text is local wall-clock time, as typed or picked.
struct GivenTime {
  std::string text;
  std::optional<FileInstant> instant;
};

// Fixed times: each checked entry's preview of every kind taking part becomes that kind's time,
// and the entry is marked for writing; all in walk order inside one update bracket. A local time
// text is read here, in the zone in force: one that occurs twice (when the clocks go back) is its
// first occurrence, one that never occurs lies past the gap. A text equal to an entry's current
// time text leaves that time as the file has it; a text that cannot be read is kept as text and
// fails its entries when they are written. Returns what to tell the user about the local times
// that were ambiguous (a line per kind, WallTimeNote), empty when nothing.
std::string SimpleChange(Catalogue& catalogue, const RegionalSettings& settings,
                         const PerKind<bool>& take, const PerKind<GivenTime>& times);

}  // namespace stampwright
