/*
 * Compiles a date pattern once into pieces, each either a literal character or a fixed-width digit
 * field, then slides it along a file name one start at a time and takes the leftmost place where
 * every piece matches and the values form a valid time. FindDateInFileName tries the user's
 * pattern first and then the built-in list in its order, so the first pattern that matches
 * anywhere wins.
 */
#include "core/changers/file_name_date.h"

#include <array>
#include <stdexcept>

#include "core/catalogue/text_scan.h"

namespace stampwright {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only %Y reads four digits and every other field two, so "%Y%m%d" spans exactly eight digits.
std::size_t WidthOf(char field) { return field == 'Y' ? 4 : 2; }

}  // namespace

FileNameDatePattern::FileNameDatePattern(std::string_view pattern) : text_(pattern) {
  constexpr std::string_view kFields = "YmdHMS";
  std::array<bool, 6> seen{};
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      pieces_.push_back({0, pattern[i]});
      continue;
    }
    // The index is moved onto the character after '%', so "%%" and "%Y" each use two pattern
    // characters.
    if (++i == pattern.size())
      throw std::invalid_argument("the pattern \"" + text_ + "\" ends in a lone %");
    const char c = pattern[i];
    if (c == '%') {
      pieces_.push_back({0, '%'});
      continue;
    }
    const std::size_t which = kFields.find(c);
    if (which == std::string_view::npos)
      throw std::invalid_argument("%" + std::string(1, c) + " in the pattern \"" + text_ +
                                  "\" is not a field; the fields are %Y %m %d %H %M %S");
    // seen is indexed by the field's place in kFields, so Y, m and d are slots 0, 1 and 2, which
    // are the slots checked after the loop.
    if (seen[which])
      throw std::invalid_argument("%" + std::string(1, c) + " appears twice in the pattern \"" +
                                  text_ + "\"");
    seen[which] = true;
    pieces_.push_back({c, 0});
  }
  if (!seen[0] || !seen[1] || !seen[2])
    throw std::invalid_argument("the pattern \"" + text_ + "\" needs %Y, %m and %d");
}

std::optional<platform::StatedTime> FileNameDatePattern::MatchAt(std::string_view name,
                                                                 std::size_t start) const {
  // pieces_ cannot be empty, since %Y, %m and %d are required. When the pattern opens with a
  // field, a digit just before start would put the match inside a longer number. For example, in
  // "120190814" the match at index 1 is turned away.
  if (pieces_.front().field != 0 && start > 0 && IsDigit(name[start - 1])) return std::nullopt;
  platform::StatedTime t;
  std::size_t pos = start;
  for (const Piece& piece : pieces_) {
    if (piece.field == 0) {
      // Literals compare case-insensitively for ASCII letters only, so "img_" matches "IMG_".
      if (pos == name.size() || LowerAscii(name[pos]) != LowerAscii(piece.character))
        return std::nullopt;
      ++pos;
      continue;
    }
    const std::optional<int> digits = ReadFixedDigits(name, pos, WidthOf(piece.field));
    if (!digits) return std::nullopt;
    const int value = *digits;
    switch (piece.field) {
      case 'Y':
        t.year = value;
        break;
      case 'm':
        t.month = value;
        break;
      case 'd':
        t.day = value;
        break;
      case 'H':
        t.hour = value;
        break;
      case 'M':
        t.minute = value;
        break;
      // Only 'S' can reach here, because the constructor accepts no other field letters.
      default:
        t.second = value;
        break;
    }
  }
  const char last = pieces_.back().field;
  // Digits after a final second are read as its fraction. In "235959123" the digits after "59"
  // give 1×100000000 + 2×10000000 + 3×1000000 = 123000000 ns. After nine digits scale reaches 0,
  // so further digits are consumed but add nothing.
  if (last == 'S') {
    std::uint32_t scale = 100'000'000;
    for (; pos < name.size() && IsDigit(name[pos]); ++pos) {
      t.nanoseconds += static_cast<std::uint32_t>(name[pos] - '0') * scale;
      scale /= 10;
    }
  } else if (last != 0 && pos < name.size() && IsDigit(name[pos])) {
    return std::nullopt;
  }
  // The digits are read without range checks, so this is where values such as month 13 are
  // rejected.
  if (!platform::IsValid(t)) return std::nullopt;
  return t;
}

std::optional<platform::StatedTime> FileNameDatePattern::FindIn(std::string_view name) const {
  // An empty name never enters the loop and yields nullopt.
  for (std::size_t start = 0; start < name.size(); ++start)
    if (std::optional<platform::StatedTime> t = MatchAt(name, start)) return t;
  return std::nullopt;
}

const std::vector<FileNameDatePattern>& BuiltInFileNamePatterns() {
  // These are built on first use and kept. Patterns with a time come before date-only ones,
  // because "%Y%m%d" would also match the start of "20190814_103107" and lose its time.
  static const std::vector<FileNameDatePattern> patterns = {
      FileNameDatePattern("%Y%m%d_%H%M%S"),     FileNameDatePattern("%Y%m%d-%H%M%S"),
      FileNameDatePattern("%Y-%m-%d %H-%M-%S"), FileNameDatePattern("%Y-%m-%d %H.%M.%S"),
      FileNameDatePattern("%Y-%m-%d_%H-%M-%S"), FileNameDatePattern("%Y%m%d"),
      FileNameDatePattern("%Y-%m-%d"),
  };
  return patterns;
}

std::optional<platform::StatedTime> FindDateInFileName(std::string_view name,
                                                       const FileNameDatePattern* userPattern) {
  // If the user's pattern finds nothing, the name still gets the built-in patterns.
  if (userPattern != nullptr)
    if (std::optional<platform::StatedTime> t = userPattern->FindIn(name)) return t;
  for (const FileNameDatePattern& pattern : BuiltInFileNamePatterns())
    if (std::optional<platform::StatedTime> t = pattern.FindIn(name)) return t;
  return std::nullopt;
}

}  // namespace stampwright
