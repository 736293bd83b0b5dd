/*
 * Decides how entries of the file list order under a column. SortRuleOf maps each column kind to a
 * text, number, time or never rule. Before that rule is consulted, both comparers split entries by
 * FileType and put "folder" first. EntrySortKeyOf reads each entry once into an EntrySortKey that
 * CompareEntrySortKeys compares, while CompareEntries reads and parses the texts again on every
 * call; both give the same signs. Time texts become whole local seconds through TimeSortKeyOf, and
 * empty or unreadable texts get states of their own.
 */
#include "core/columns/sort_rules.h"

#include "core/catalogue/calendar.h"
#include "core/catalogue/text_scan.h"
#include "core/catalogue/time_text.h"
#include "core/columns/number_text.h"

namespace stampwright {
namespace {

// Upper-cases only the ASCII letters and returns every byte as 0..255 through unsigned char, so a
// byte above 127 sorts after the letters rather than as a negative value.
int FoldAscii(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code;
}

}  // namespace

SortRule SortRuleOf(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::FileSize:
    case ColumnKind::FileNameLength:
    case ColumnKind::PathNameLength:
    case ColumnKind::SizePercentage:
    case ColumnKind::FileCount:
      return SortRule::Number;
    case ColumnKind::CreateTime:
    case ColumnKind::AccessTime:
    case ColumnKind::WriteTime:
      return SortRule::Time;
    case ColumnKind::FileType:
      return SortRule::Never;
    default:
      return SortRule::Text;
  }
}

// Example: "abc" against "ABD" folds to 'C' (67) and 'D' (68) and returns -1; "ab" against "abc"
// matches on the two common bytes and returns 2 - 3 = -1.
int CompareTextsFoldingAscii(std::string_view text1, std::string_view text2) {
  const std::size_t common = std::min(text1.size(), text2.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int a = FoldAscii(text1[i]);
    const int b = FoldAscii(text2[i]);
    if (a != b) return a - b;
  }
  return static_cast<int>(text1.size()) - static_cast<int>(text2.size());
}

TimeSortKey TimeSortKeyOf(std::string_view text, const RegionalSettings& settings,
                          int currentYear) {
  TimeSortKey key;
  // An empty text stays in the Empty state without being parsed; a parse error gives Unreadable
  // with wallSeconds still 0.
  if (text.empty()) return key;
  try {
    key.wallSeconds = WallSecondsOf(ParseTimeText(text, settings, currentYear));
    key.state = TimeSortKey::State::Valid;
  } catch (const TimeTextError&) {
    key.state = TimeSortKey::State::Unreadable;
  }
  return key;
}

int CompareTimeSortKeys(const TimeSortKey& key1, const TimeSortKey& key2) {
  using State = TimeSortKey::State;
  if (key1.state == State::Empty) return -1;
  if (key2.state == State::Empty) return 1;
  if (key1.state == State::Unreadable || key2.state == State::Unreadable) return 1;
  if (key1.wallSeconds == key2.wallSeconds) return 0;  // whole seconds: "less than 1 ms apart"
  return key1.wallSeconds < key2.wallSeconds ? -1 : 1;
}

int CompareTimeTexts(std::string_view text1, std::string_view text2,
                     const RegionalSettings& settings, int currentYear) {
  // The empty-text rules come before any reading, as in the keyed form.
  if (text1.empty()) return -1;
  // These two checks give the same answers as the Empty state in CompareTimeSortKeys, and spare
  // parsing the other text.
  if (text2.empty()) return 1;
  return CompareTimeSortKeys(TimeSortKeyOf(text1, settings, currentYear),
                             TimeSortKeyOf(text2, settings, currentYear));
}

EntrySortKey EntrySortKeyOf(const FileEntry& entry, ColumnKind kind,
                            const RegionalSettings& settings, int currentYear) {
  EntrySortKey key;
  // Filled for every rule, since the comparer splits by the trimmed FileType before the rule
  // decides anything.
  key.fileType = Trim(entry.FileType(), IsBlankOrControl);
  const std::string& text = entry.Text(kind);
  switch (SortRuleOf(kind)) {
    case SortRule::Text:
      // Folded once, the texts then compare byte by byte as unsigned codes, which is the
      // folding comparison; kept in the key, they are at hand without visiting the entry.
      key.foldedText = text;
      for (char& ch : key.foldedText) ch = static_cast<char>(FoldAscii(ch));
      break;
    case SortRule::Number:
      key.number = NumberSortValue(text, settings);
      break;
    case SortRule::Time:
      key.time = TimeSortKeyOf(text, settings, currentYear);
      break;
    case SortRule::Never:
      break;
  }
  return key;
}

int CompareEntrySortKeys(const EntrySortKey& key1, const EntrySortKey& key2, SortRule rule,
                         SortOrder order) {
  const int s = order == SortOrder::Ascending ? -1 : 1;
  // s is -1 when ascending, so a "folder" key1 returns -1 and comes first; when descending it
  // returns 1, which the merge reverses, so folders lead either way. Two differing types where
  // key1 is not a folder return -s, putting key2 first.
  if (key1.fileType != key2.fileType) return key1.fileType == "folder" ? s : -s;
  switch (rule) {
    case SortRule::Number:
      // Only a strictly greater key1 gives 1, so equal numbers give -1.
      return key1.number > key2.number ? 1 : -1;
    case SortRule::Never:
      return 1;
    case SortRule::Time:
      return CompareTimeSortKeys(key1.time, key2.time);
    case SortRule::Text:
      break;
  }
  // The sign of CompareTextsFoldingAscii on the original texts (char_traits<char> compares
  // bytes as unsigned, then the lengths).
  const int r = key1.foldedText.compare(key2.foldedText);
  return (r > 0) - (r < 0);
}

int CompareEntries(const FileEntry& entry1, const FileEntry& entry2, ColumnKind kind,
                   SortOrder order, const RegionalSettings& settings, int currentYear) {
  // The comparison as the list asks it, straight from the texts (no keys).
  const int s = order == SortOrder::Ascending ? -1 : 1;
  const std::string_view type1 = Trim(entry1.FileType(), IsBlankOrControl);
  const std::string_view type2 = Trim(entry2.FileType(), IsBlankOrControl);
  // The same folder-first split as the keyed form, on types trimmed again on every call.
  if (type1 != type2) return type1 == "folder" ? s : -s;
  const std::string& a = entry1.Text(kind);
  const std::string& b = entry2.Text(kind);
  switch (SortRuleOf(kind)) {
    case SortRule::Number:
      return CompareNumberTexts(a, b, settings);
    case SortRule::Never:
      return 1;
    case SortRule::Time:
      return CompareTimeTexts(a, b, settings, currentYear);
    case SortRule::Text:
      break;
  }
  // Unlike the keyed form, this returns the code difference itself rather than only its sign.
  return CompareTextsFoldingAscii(a, b);
}

}  // namespace stampwright
