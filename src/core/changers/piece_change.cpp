#include "core/changers/piece_change.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue/calendar.h"
#include "core/catalogue/time_text.h"
#include "core/changers/shift_amounts.h"
#include "core/changers/shift_instant.h"
#include "core/changers/shift_time_text.h"
#include "core/platform/time_zone.h"

namespace stampwright {
namespace {

struct ShiftedTime {
  FileInstant instant;
  std::string text;
};

// One checked entry's new previews, computed before anything is changed.
struct ShiftedEntry {
  CatalogueNode* node;
  PerKind<std::optional<ShiftedTime>> previews;
};

}  // namespace

void SkippedTimes::Add(TimeKind kind, const std::string& path, const LocalDateTime& skipped,
                       const std::string& taken, const RegionalSettings& settings) {
  if (count++ > 0) return;
  first = std::string(KindName(kind)) + " time of " + path + ": " +
          FormatDateTimeText(skipped, settings) +
          " does not occur here (the clocks go forward that night); " + taken + " is taken";
}

void SkippedTimes::Merge(const SkippedTimes& later) {
  if (count == 0) first = later.first;
  count += later.count;
}

std::string SkippedTimes::Text() const {
  if (count == 0) return {};
  std::string text = first;
  if (count > 1)
    text += " (and " + std::to_string(count - 1) + " more time" + (count > 2 ? "s" : "") +
            " moved past a skipped hour)";
  return text;
}

std::string PieceChange(Catalogue& catalogue, const RegionalSettings& settings,
                        const PerKind<bool>& take, const PerKind<KindShift>& shifts) {
  return ShiftPreviews(catalogue, settings, take, shifts).Text();
}

SkippedTimes ShiftPreviews(Catalogue& catalogue, const RegionalSettings& settings,
                           const PerKind<bool>& take, const PerKind<KindShift>& shifts) {
  // Every amount of the kinds taking part first: a bad field changes nothing.
  PerKind<ShiftAmounts> amounts;
  for (const TimeKind kind : kTimeKinds) {
    if (!take[kind]) continue;
    try {
      amounts[kind] = ParsePieces(shifts[kind].pieces, shifts[kind].plus);
    } catch (const PieceAmountError& e) {
      throw e.WithKind(kind);
    }
  }

  // Then every result: a shift out of the calendar changes nothing either.
  platform::LocalTimeZone zone;
  std::vector<ShiftedEntry> shifted;
  SkippedTimes note;
  std::optional<std::string> lastText;
  std::int64_t lastSeconds = 0;
  catalogue.WalkChecked([&](CatalogueNode& node) {
    ShiftedEntry& s = shifted.emplace_back(ShiftedEntry{&node, {}});
    for (const TimeKind kind : kTimeKinds) {
      if (!take[kind]) continue;
      // The exact time the file has (a time with an instant always has its text, which is made
      // only when needed); a time known as text alone is read as local time.
      const std::optional<FileInstant> known = node.entry.CurrentInstant(kind);
      std::string text;
      if (!known) {
        text = node.entry.CurrentTime(kind);
        // No time of this kind (no birth time on this file system): the preview stays.
        if (text.empty()) continue;
      }
      const FileInstant base = known ? *known : TextToFileTime(text, settings, zone);
      const std::optional<ShiftedInstant> result = ShiftInstant(base, amounts[kind], zone);
      if (!result) {
        if (text.empty()) text = node.entry.CurrentTime(kind);
        throw ShiftRangeError(std::string(KindName(kind)) + " time of " + node.entry.FullPath() +
                              ": shifting '" + text +
                              "' gives a date outside the years 1 to 9999; nothing was changed");
      }
      // A text holds whole seconds: entries shifted to the same second share one.
      if (!lastText || lastSeconds != result->instant.seconds) {
        lastText = FileTimeToText(result->instant, settings, zone);
        lastSeconds = result->instant.seconds;
      }
      ShiftedTime& time = s.previews[kind].emplace(ShiftedTime{result->instant, *lastText});
      if (result->skippedLocalTime)
        note.Add(kind, node.entry.FullPath(), *result->skippedLocalTime, time.text, settings);
    }
  });

  UpdateBracket bracket(catalogue);
  for (ShiftedEntry& s : shifted) {
    for (const TimeKind kind : kTimeKinds) {
      auto& preview = s.previews[kind];
      if (preview)
        s.node->entry.SetPreviewInstant(kind, preview->instant, std::move(preview->text));
    }
    s.node->entry.PendingWrite = true;
  }
  catalogue.MarkDataChanged();
  return note;
}

}  // namespace stampwright
