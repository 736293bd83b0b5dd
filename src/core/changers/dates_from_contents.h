#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_kind.h"
#include "core/changers/content_date_search.h"

namespace stampwright {

// "From File Date" gives each checked entry the time its own content or name states, in three
// steps, so that the reading can leave the GUI thread:
//   1. TakeContentDateSnapshot (GUI thread): the checked entries, in walk order;
//   2. FindContentDates (any thread, content_date_search.h): reads them, touching no entry;
//   3. MergeContentDates (GUI thread): writes the previews, and tells what was found.

struct ContentDateSnapshot {
  std::vector<ContentDateItem> items;    // the checked entries in walk order; folders by name only
  std::vector<std::size_t> walkIndexes;  // each item's position in a walk over all entries
};

ContentDateSnapshot TakeContentDateSnapshot(const Catalogue& catalogue);

// What a run found.
struct DatesFromContentsResult {
  struct NotFound {
    std::string path;
    std::string reason;  // what each source said
  };
  std::size_t looked = 0;                 // checked entries looked at
  std::array<std::size_t, 3> bySource{};  // entries given a time, by DateSource
  std::vector<NotFound> notFound;         // in walk order
  bool cancelled = false;                 // the search was cancelled: nothing changed

  std::size_t Found() const { return bySource[0] + bySource[1] + bySource[2]; }
};

// Gives every entry of the snapshot for which the search found a time that time as the preview
// of each kind taking part (the exact instant, written as found, with its time text in the local
// zone), the source in its DateSource
// text, and marks it for writing, in one update. Entries without a time keep everything and are
// listed with the reasons. A cancelled search changes nothing. An entry that is no longer where
// the snapshot found it (by walk position and path) is left alone.
DatesFromContentsResult MergeContentDates(Catalogue& catalogue, const RegionalSettings& settings,
                                          const PerKind<bool>& take,
                                          const ContentDateSnapshot& snapshot,
                                          const ContentDateSearch& search);

// The text that tells a run's result: how many entries got a time from each source, then the
// entries without one and why (at most kNotFoundNamed, then "and K more"), or that the run was
// cancelled and nothing changed.
inline constexpr std::size_t kNotFoundNamed = 20;
std::string DatesFromContentsReport(const DatesFromContentsResult& result);

}  // namespace stampwright
