/*
 * Parses the date and time texts found in metadata: EXIF date-times, EXIF offsets, EXIF sub-second
 * digits and ISO 8601 dates. Every parser moves a Cursor across the text, with trailing blanks and
 * NULs trimmed, and must consume all of it. The filled StatedTime then goes through Checked, so a
 * value out of range, such as month 13, gives nullopt as well.
 */
#include "core/platform/metadata_date_text.h"

#include <cstddef>

namespace stampwright::platform {
namespace {

// Reads a text from left to right; every step either consumes what it expects or leaves the
// position where it was and says no.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  std::string_view Rest() const { return text_.substr(pos_); }

  // Exactly `count` digits, as a number.
  std::optional<int> Digits(std::size_t count) {
    // pos_ never passes the size, so the difference cannot wrap.
    if (text_.size() - pos_ < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      // Returns before pos_ moves, so a failed read consumes nothing.
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    pos_ += count;
    return value;
  }

  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // One of the characters of `set`, which is returned.
  std::optional<char> TakeAnyOf(std::string_view set) {
    if (AtEnd() || set.find(text_[pos_]) == std::string_view::npos) return std::nullopt;
    return text_[pos_++];
  }

  // The digits from here on, as nanoseconds (digits after the ninth count for nothing).
  std::uint32_t Fraction() {
    std::uint32_t nanoseconds = 0;
    // The first digit is worth 100,000,000 ns: "5" gives 500,000,000 and "123" gives 123,000,000.
    // From the tenth digit on, scale is 0, so digits are consumed but add nothing.
    std::uint32_t scale = 100'000'000;
    while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      nanoseconds += static_cast<std::uint32_t>(text_[pos_] - '0') * scale;
      scale /= 10;
      ++pos_;
    }
    return nanoseconds;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

// "+HH:MM", "+HHMM" or "+HH"; with colonRequired only "+HH:MM".
std::optional<std::int32_t> Offset(Cursor& in, bool colonRequired) {
  const std::optional<char> sign = in.TakeAnyOf("+-");
  if (!sign) return std::nullopt;
  const std::optional<int> hours = in.Digits(2);
  if (!hours) return std::nullopt;
  int minutes = 0;
  const bool colon = in.Take(':');
  if (colonRequired && !colon) return std::nullopt;
  // Minutes are read after a colon, or when text remains without one: "+05" is 5 h, "+0530" is 5 h
  // 30, and "+05:" fails.
  if (colon || !in.AtEnd()) {
    const std::optional<int> m = in.Digits(2);
    if (!m) return std::nullopt;
    minutes = *m;
  }
  const std::int32_t seconds = *hours * 3600 + minutes * 60;
  // Minutes above 59 and more than 18 h are refused: "+18:00" (64800 s) passes, "+18:01" and "+19"
  // fail. The sign is applied afterwards, so "-18:00" passes too.
  if (minutes > 59 || seconds > 18 * 3600) return std::nullopt;
  return *sign == '-' ? -seconds : seconds;
}

std::optional<StatedTime> Checked(const StatedTime& t) {
  if (!IsValid(t)) return std::nullopt;
  return t;
}

}  // namespace

std::optional<StatedTime> ParseExifDateTime(std::string_view text) {
  Cursor in(TrimEnd(text));
  StatedTime t;
  const std::optional<int> year = in.Digits(4);
  // The first separator must repeat: "2021:05:03" and "2021-05-03" parse, "2021:05-03" does not.
  const std::optional<char> dateSeparator = in.TakeAnyOf(":-");
  if (!year || !dateSeparator) return std::nullopt;
  const std::optional<int> month = in.Digits(2);
  if (!month || !in.Take(*dateSeparator)) return std::nullopt;
  const std::optional<int> day = in.Digits(2);
  if (!day || !in.Take(' ')) return std::nullopt;
  const std::optional<int> hour = in.Digits(2);
  if (!hour || !in.Take(':')) return std::nullopt;
  const std::optional<int> minute = in.Digits(2);
  if (!minute || !in.Take(':')) return std::nullopt;
  const std::optional<int> second = in.Digits(2);
  // Seconds are required, and nothing may follow them.
  if (!second || !in.AtEnd()) return std::nullopt;
  t.year = *year;
  t.month = *month;
  t.day = *day;
  t.hour = *hour;
  t.minute = *minute;
  t.second = *second;
  return Checked(t);
}

std::optional<std::int32_t> ParseExifOffset(std::string_view text) {
  Cursor in(TrimEnd(text));
  // A colon is required here, so "+02:00" parses but "+0200" does not.
  const std::optional<std::int32_t> offset = Offset(in, true);
  if (!offset || !in.AtEnd()) return std::nullopt;
  return offset;
}

std::uint32_t ParseExifSubSeconds(std::string_view text) {
  // Some writers pad the field with spaces on the left.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  Cursor in(text);
  // Reads the leading digits and stops at any other character: "05" gives 50,000,000, and an empty
  // or non-digit text gives 0.
  return in.Fraction();
}

std::optional<StatedTime> ParseIsoDateTime(std::string_view text) {
  Cursor in(TrimEnd(text));
  StatedTime t;
  const std::optional<int> year = in.Digits(4);
  if (!year || !in.Take('-')) return std::nullopt;
  const std::optional<int> month = in.Digits(2);
  if (!month || !in.Take('-')) return std::nullopt;
  const std::optional<int> day = in.Digits(2);
  if (!day) return std::nullopt;
  t.year = *year;
  t.month = *month;
  t.day = *day;
  // A date alone is accepted, with the time fields left at StatedTime's defaults.
  if (in.AtEnd()) return Checked(t);
  if (!in.TakeAnyOf("T ")) return std::nullopt;
  const std::optional<int> hour = in.Digits(2);
  if (!hour || !in.Take(':')) return std::nullopt;
  const std::optional<int> minute = in.Digits(2);
  if (!minute) return std::nullopt;
  t.hour = *hour;
  t.minute = *minute;
  // Seconds are optional: "2021-05-03T10:15" parses.
  if (in.Take(':')) {
    const std::optional<int> second = in.Digits(2);
    if (!second) return std::nullopt;
    t.second = *second;
    if (in.TakeAnyOf(".,")) {
      const std::size_t before = in.Rest().size();
      t.nanoseconds = in.Fraction();
      if (in.Rest().size() == before) return std::nullopt;  // a point with no digits
    }
  }
  // 'Z' means UTC; with no zone at all, offsetSeconds stays at its default.
  if (in.Take('Z')) {
    t.offsetSeconds = 0;
  } else if (!in.AtEnd()) {
    // Unlike ParseExifOffset, the colon is optional here, so "+0530" and "+05" are accepted.
    t.offsetSeconds = Offset(in, false);
    if (!t.offsetSeconds) return std::nullopt;
  }
  if (!in.AtEnd()) return std::nullopt;
  return Checked(t);
}

}  // namespace stampwright::platform
