/*
 * Produces the text and background of list cells. File sizes become scaled numbers with a unit,
 * size percentages get a percent sign, and other kinds pass the entry's text through unchanged.
 * The background depends only on the flags and the column index passed in.
 */
#include "core/columns/cell_text.h"

#include "core/columns/number_text.h"

namespace stampwright {

std::string FormatSizeText(std::string_view fileSize, const RegionalSettings& settings) {
  if (fileSize.empty()) return {};
  auto value = ParseNumberText(fileSize, settings);
  if (!value) return {};
  constexpr double kKB = 1024.0;
  constexpr double kMB = kKB * 1024.0;
  constexpr double kGB = kMB * 1024.0;
  double v = *value;
  // Units are tried from the smallest: 1536 bytes fails the first test and gives 1536 / 1024 =
  // 1.5, written with two decimals as 1.50 KB.
  if (v < kKB) return FormatTwoDecimals(v, settings) + " B";
  if (v < kMB) return FormatTwoDecimals(v / kKB, settings) + " KB";
  if (v < kGB) return FormatTwoDecimals(v / kMB, settings) + " MB";
  return FormatTwoDecimals(v / kGB, settings) + " GB";
}

std::string CellText(ColumnKind kind, const FileEntry* entry, const RegionalSettings& settings) {
  if (entry == nullptr) return {};
  const std::string& text = entry->Text(kind);
  switch (kind) {
    case ColumnKind::FileSize:
      return FormatSizeText(text, settings);
    case ColumnKind::SizePercentage:
      return text.empty() ? std::string() : text + "%";
    default:
      return text;
  }
}

CellBackground CellBackgroundOf(bool checked, bool pendingWrite, int column,
                                const PerKind<bool>& changedKinds) {
  // Only a pending entry gets the highlight, and only in the preview column of a kind the last
  // change set. A pending entry whose Write time changed is highlighted in column 8, but column 4
  // falls through to the checked test if Create did not change.
  if (pendingWrite && ((changedKinds[TimeKind::Create] && column == kCreatePreviewColumn) ||
                       (changedKinds[TimeKind::Access] && column == kAccessPreviewColumn) ||
                       (changedKinds[TimeKind::Write] && column == kWritePreviewColumn))) {
    return CellBackground::PendingPreview;
  }
  return checked ? CellBackground::CheckedRow : CellBackground::List;
}

}  // namespace stampwright
