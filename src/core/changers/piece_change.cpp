#include "core/changers/piece_change.h"

#include <optional>
#include <vector>

#include "core/catalogue/calendar.h"
#include "core/catalogue/current_year.h"
#include "core/changers/shift_amounts.h"
#include "core/changers/shift_time_text.h"
#include "core/platform/time_zone.h"

namespace stampwright {
namespace {

// One checked entry's new previews, computed before anything is changed.
struct ShiftedEntry {
  CatalogueNode* node;
  PerKind<std::optional<std::string>> previews;
};

}  // namespace

void PieceChange(Catalogue& catalogue, const RegionalSettings& settings, const PerKind<bool>& take,
                 const PerKind<KindShift>& shifts) {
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
  const int currentYear = CurrentLocalYear();
  std::vector<ShiftedEntry> shifted;
  catalogue.WalkChecked([&](CatalogueNode& node) {
    ShiftedEntry& s = shifted.emplace_back(ShiftedEntry{&node, {}});
    for (const TimeKind kind : kTimeKinds) {
      const std::string& base = node.entry.CurrentTime(kind);
      // No time of this kind (no birth time on this file system): the preview stays.
      if (!take[kind] || base.empty()) continue;
      try {
        s.previews[kind] = ShiftTimeText(base, amounts[kind], settings, currentYear);
      } catch (const ShiftRangeError& e) {
        throw ShiftRangeError(std::string(KindName(kind)) + " time of " + node.entry.FullPath() +
                              ": " + e.what() + "; nothing was changed");
      }
    }
  });

  UpdateBracket bracket(catalogue);
  for (ShiftedEntry& s : shifted) {
    for (const TimeKind kind : kTimeKinds) {
      auto& preview = s.previews[kind];
      if (preview) s.node->entry.SetPreviewTime(kind, std::move(*preview));
    }
    s.node->entry.PendingWrite = true;
  }
  catalogue.MarkDataChanged();
}

}  // namespace stampwright
