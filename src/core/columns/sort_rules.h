#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/catalogue/column_kind.h"
#include "core/catalogue/file_entry.h"
#include "core/catalogue/regional_settings.h"

namespace stampwright {

enum class SortOrder : std::uint8_t { Ascending, Descending };

// How the entries of a column kind compare.
enum class SortRule : std::uint8_t {
  Text,    // ASCII case-folding comparison
  Number,  // CompareNumberTexts: File Size, File Name Length, Path Name Length, Size
           // Percentage, File Count
  Time,    // CompareTimeTexts: Create Time, Access Time, Write Time (not the previews)
  Never,   // File Type: every pair compares as 1
};
SortRule SortRuleOf(ColumnKind kind);

// Compares character by character, the letters a to z taken as A to Z and every other byte by
// its code (0..255): the difference of the first two codes that differ, otherwise the
// difference of the lengths.
int CompareTextsFoldingAscii(std::string_view text1, std::string_view text2);

// A time text read once for sorting.
struct TimeSortKey {
  enum class State : std::uint8_t { Empty, Unreadable, Valid } state = State::Empty;
  std::int64_t wallSeconds = 0;  // the local date and time, when Valid
};
TimeSortKey TimeSortKeyOf(std::string_view text, const RegionalSettings& settings, int currentYear);
// -1 when the first is empty (whatever the second); 1 when the second is empty; 1 when either
// cannot be read; otherwise 0 for the same second, -1 when the first is earlier, else 1.
int CompareTimeSortKeys(const TimeSortKey& key1, const TimeSortKey& key2);
// The same on the texts; currentYear places one- and two-digit years.
int CompareTimeTexts(std::string_view text1, std::string_view text2,
                     const RegionalSettings& settings, int currentYear);

// What one entry sorts by, read once per sort.
struct EntrySortKey {
  std::string_view fileType;  // the FileType text without surrounding blanks and controls
  std::string foldedText;     // Text rule: the entry's text of the kind, a to z made A to Z
  double number = 0;          // Number rule
  TimeSortKey time;           // Time rule
};
EntrySortKey EntrySortKeyOf(const FileEntry& entry, ColumnKind kind,
                            const RegionalSettings& settings, int currentYear);

// The comparison of two entries as the list's sort sees it (negative: entry 1 before entry 2 in
// ascending order). Entries of different FileType texts: the one whose type is "folder" comes
// first in either order (the result is signed by the order, which the merge reverses when
// descending). Otherwise the kind's rule.
int CompareEntrySortKeys(const EntrySortKey& key1, const EntrySortKey& key2, SortRule rule,
                         SortOrder order);
// The same read straight from the entries: every call reads the texts again (a time text is
// parsed on each call). Gives the sign CompareEntrySortKeys gives.
int CompareEntries(const FileEntry& entry1, const FileEntry& entry2, ColumnKind kind,
                   SortOrder order, const RegionalSettings& settings, int currentYear);

}  // namespace stampwright
