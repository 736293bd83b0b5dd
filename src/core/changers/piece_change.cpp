#include <array>
#include <optional>
#include <vector>

#include "core/catalogue/calendar.h"
#include "core/catalogue/controller.h"
#include "core/changers/shift_time_text.h"
#include "core/platform/time_zone.h"

namespace stampwright {
namespace {

constexpr std::array<std::string_view, 3> kKindNames = {"Create", "Access", "Write"};

// One checked entry's new previews, computed before anything is changed.
struct ShiftedEntry {
  CatalogueNode* node;
  std::array<std::optional<std::string>, 3> previews;
};

}  // namespace

void TFACtrl::PieceChange(bool takeCreate, bool takeAccess, bool takeWrite, bool createPlus,
                          bool accessPlus, bool writePlus, const std::string& createPieces,
                          const std::string& accessPieces, const std::string& writePieces) {
  const std::array<bool, 3> take = {takeCreate, takeAccess, takeWrite};
  if (!takeCreate && !takeAccess && !takeWrite) return;

  // Every amount of the kinds taking part first: a bad field changes nothing.
  const std::array<bool, 3> plus = {createPlus, accessPlus, writePlus};
  const std::array<const std::string*, 3> pieces = {&createPieces, &accessPieces, &writePieces};
  std::array<ShiftAmounts, 3> amounts;
  for (const TimeKind kind : kTimeKinds) {
    const auto k = static_cast<std::size_t>(kind);
    if (!take[k]) continue;
    try {
      amounts[k] = ParsePieces(*pieces[k], plus[k]);
    } catch (const PieceAmountError& e) {
      throw e.WithKind(kind);
    }
  }

  // Then every result: a shift out of the calendar changes nothing either.
  platform::LocalTimeZone zone;
  const int currentYear = LocalDateTimeOf(zone.NowWallSeconds()).year;
  std::vector<ShiftedEntry> shifted;
  Tree().WalkChecked([&](CatalogueNode& node) {
    ShiftedEntry& s = shifted.emplace_back(ShiftedEntry{&node, {}});
    for (const TimeKind kind : kTimeKinds) {
      const auto k = static_cast<std::size_t>(kind);
      const std::string& base = node.entry.CurrentTime(kind);
      // No time of this kind (no birth time on this file system): the preview stays.
      if (!take[k] || base.empty()) continue;
      try {
        s.previews[k] = ShiftTimeText(base, amounts[k], Settings(), currentYear);
      } catch (const ShiftRangeError& e) {
        throw ShiftRangeError(std::string(kKindNames[k]) + " time of " + node.entry.FullPath() +
                              ": " + e.what() + "; nothing was changed");
      }
    }
  });

  RecordChangeFlags(takeCreate, takeAccess, takeWrite);
  UpdateBracket bracket(Tree());
  for (ShiftedEntry& s : shifted) {
    for (const TimeKind kind : kTimeKinds) {
      auto& preview = s.previews[static_cast<std::size_t>(kind)];
      if (preview) s.node->entry.SetPreviewTime(kind, std::move(*preview));
    }
    s.node->entry.Changed = 1;
  }
  Tree().MarkDataChanged();
}

}  // namespace stampwright
