/*
 * Carries a content-date search from the catalogue to the previews in three steps.
 * TakeContentDateSnapshot records each checked entry's path and walk index before the search, so
 * the search needs no catalogue. MergeContentDates then makes every time text first and, in one
 * update, finds the same entries again by walk index and path and sets their previews.
 * DatesFromContentsReport turns the counts into the message.
 */
#include "core/changers/dates_from_contents.h"

#include <optional>

#include "core/catalogue/time_text.h"
#include "core/platform/time_zone.h"

namespace stampwright {

ContentDateSnapshot TakeContentDateSnapshot(const Catalogue& catalogue) {
  ContentDateSnapshot snapshot;
  std::size_t index = 0;
  catalogue.Walk([&](const CatalogueNode& node) {
    // Every node counts toward the index, checked or not, so that the merge walk numbers the nodes
    // in the same way.
    const std::size_t walkIndex = index++;
    if (!node.checked) return;
    // Folders are not read for contents: only their names can state a date.
    snapshot.items.push_back({node.entry.FullPath(), !node.entry.IsFolder()});
    snapshot.walkIndexes.push_back(walkIndex);
  });
  return snapshot;
}

DatesFromContentsResult MergeContentDates(Catalogue& catalogue, const RegionalSettings& settings,
                                          const PerKind<bool>& take,
                                          const ContentDateSnapshot& snapshot,
                                          const ContentDateSearch& search) {
  DatesFromContentsResult result;
  // Findings are matched to items by position, so a search of another length counts as cancelled
  // and nothing changes.
  if (search.cancelled || search.findings.size() != snapshot.items.size()) {
    result.cancelled = true;
    return result;
  }
  result.looked = snapshot.items.size();

  // Every text first; then only the catalogue changes.
  std::vector<std::optional<std::string>> texts(snapshot.items.size());
  platform::LocalTimeZone zone;
  for (std::size_t i = 0; i < snapshot.items.size(); ++i) {
    const ContentDateFinding& found = search.findings[i];
    if (!found.source) {
      result.notFound.push_back({snapshot.items[i].path, found.reason});
      continue;
    }
    // FileTimeToText throws TimeRangeError for an instant it cannot show. That item is reported,
    // its texts entry stays empty, and its preview stays as it is.
    try {
      texts[i] = FileTimeToText(found.instant, settings, zone);
    } catch (const TimeRangeError&) {
      result.notFound.push_back(
          {snapshot.items[i].path,
           std::string(DateSourceName(*found.source)) + ": a date the list cannot show"});
    }
  }

  UpdateBracket bracket(catalogue);
  std::size_t next = 0;  // the next snapshot item to find
  std::size_t index = 0;
  catalogue.Walk([&](CatalogueNode& node) {
    const std::size_t walkIndex = index++;
    while (next < snapshot.walkIndexes.size() && snapshot.walkIndexes[next] < walkIndex) ++next;
    if (next == snapshot.walkIndexes.size() || snapshot.walkIndexes[next] != walkIndex) return;
    const std::size_t i = next++;
    // An entry whose path differs from the snapshot, or one without a text, is passed over, but
    // the pointer has still moved on.
    if (!texts[i] || node.entry.FullPath() != snapshot.items[i].path) return;
    const DateSource source = *search.findings[i].source;
    FileEntry& e = node.entry;
    // The exact instant found, fractions of a second included, with its time text.
    const FileInstant instant = search.findings[i].instant;
    for (const TimeKind kind : kTimeKinds)
      if (take[kind]) e.SetPreviewInstant(kind, instant, *texts[i]);
    e.SetText(ColumnKind::DateSource, std::string(DateSourceName(source)));
    e.PendingWrite = true;
    // bySource follows the enum's order Photo, Video, Name, which kFrom in the report also
    // follows.
    ++result.bySource[static_cast<std::size_t>(source)];
  });
  catalogue.MarkDataChanged();
  return result;
}

std::string DatesFromContentsReport(const DatesFromContentsResult& result) {
  if (result.cancelled) return "Cancelled: no time was changed.";
  std::string text = "Times found for " + std::to_string(result.Found()) + " of " +
                     std::to_string(result.looked) +
                     (result.looked == 1 ? " checked entry" : " checked entries");
  constexpr const char* kFrom[3] = {"from photo metadata (exif)", "from video metadata (video)",
                                    "from file names (name)"};
  bool first = true;
  for (std::size_t s = 0; s < 3; ++s) {
    if (result.bySource[s] == 0) continue;
    text += first ? ": " : ", ";
    text += std::to_string(result.bySource[s]) + " " + kFrom[s];
    first = false;
  }
  text += '.';
  if (result.notFound.empty()) return text;
  text += "\nNo date found for " + std::to_string(result.notFound.size()) +
          (result.notFound.size() == 1 ? " entry" : " entries") + "; they keep their previews:";
  // Only the first kNotFoundNamed entries are named; the rest are counted on one line.
  for (std::size_t i = 0; i < result.notFound.size() && i < kNotFoundNamed; ++i)
    text += "\n" + result.notFound[i].path + ": " + result.notFound[i].reason;
  if (result.notFound.size() > kNotFoundNamed)
    text += "\nand " + std::to_string(result.notFound.size() - kNotFoundNamed) + " more";
  return text;
}

}  // namespace stampwright
