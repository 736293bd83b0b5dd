#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/catalogue/column_kind.h"
#include "core/catalogue/file_entry.h"
#include "core/catalogue/regional_settings.h"

namespace stampwright {

// A byte count for the "File Size" column: two decimals with the settings' separators and the
// largest unit that keeps the number below 1024 (B, KB, MB, GB; nothing beyond GB), the unit
// after one space: "1,023.00 B", "1.50 KB", "1,024.00 GB". An empty text, or one that is not a
// number, gives an empty text.
std::string FormatSizeText(std::string_view fileSize, const RegionalSettings& settings);

// The text a cell of a column of this kind shows for the entry (none: empty). "File Size" is
// formatted as above; "Size Percentage" gets "%" appended unless it is empty; every other kind
// shows the entry's text unchanged.
std::string CellText(ColumnKind kind, const FileEntry* entry, const RegionalSettings& settings);

// The background of a cell, painted before its content.
enum class CellBackground : std::uint8_t {
  List,            // the list's own background
  CheckedRow,      // kCheckedRowColour: the row's entry is checked
  PendingPreview,  // the palette's highlight colour: a preview waiting to be written
};

struct RgbColour {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend bool operator==(const RgbColour&, const RgbColour&) = default;
};
inline constexpr RgbColour kCheckedRowColour{204, 234, 255};  // a light blue

// The column indexes (not display positions) of the three preview columns of the default
// configuration, which the pending-preview colouring addresses whatever they are named.
inline constexpr int kCreatePreviewColumn = 4;
inline constexpr int kAccessPreviewColumn = 6;
inline constexpr int kWritePreviewColumn = 8;

// A pending entry's cell in column 4, 6 or 8 shows the highlight when the last change operation
// set the Create, Access or Write time respectively, checked or not; otherwise a checked row is
// light blue.
CellBackground CellBackgroundOf(bool checked, bool pendingWrite, int column,
                                const PerKind<bool>& changedKinds);

}  // namespace stampwright
