/*
 * Converts between local dates and times and the text a user sees or types, following the regional
 * settings. Formatting appends the date parts in the settings' order, with their separator and
 * padding, and then the time on a 12- or 24-hour clock. Parsing runs one Scanner over the whole
 * text: first ReadDate, then ReadTime if text remains, or ReadTime alone when no date opens the
 * text. Short years go through WindowedYear, and the result must use up the whole text and pass
 * IsValid. File times pass through a LocalTimeZone to wall seconds and back, checked against
 * kFirstWallSecond and kLastWallSecond.
 */
#include "core/catalogue/time_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "core/catalogue/digit_text.h"

namespace stampwright {
namespace {

// The year is always padded to four digits; day and month take one or two by the settings. For
// example, 5 March 2024 in DayMonthYear order with "/" and no leading zeros gives "5/3/2024".
void AppendDate(std::string& out, const LocalDateTime& t, const RegionalSettings& s) {
  const auto day = [&] { AppendZeroPadded(out, t.day, s.dayLeadingZero ? 2 : 1); };
  const auto month = [&] { AppendZeroPadded(out, t.month, s.monthLeadingZero ? 2 : 1); };
  const auto year = [&] { AppendZeroPadded(out, t.year, 4); };
  switch (s.dateOrder) {
    case DateOrder::MonthDayYear:
      // The comma operator evaluates left to right, so the pieces are appended in the order they
      // are written.
      month(), out += s.dateSeparator, day(), out += s.dateSeparator, year();
      break;
    case DateOrder::DayMonthYear:
      day(), out += s.dateSeparator, month(), out += s.dateSeparator, year();
      break;
    case DateOrder::YearMonthDay:
      year(), out += s.dateSeparator, month(), out += s.dateSeparator, day();
      break;
  }
}

// On the 12-hour clock, hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM. Minutes and
// seconds always have two digits.
void AppendTime(std::string& out, const LocalDateTime& t, const RegionalSettings& s) {
  int hour = t.hour;
  std::string_view marker;
  if (s.twelveHourClock) {
    const bool pm = hour >= 12;
    hour %= 12;
    if (hour == 0) hour = 12;
    // A 12-hour time without its marker could not be read back; "AM" and "PM" are always read.
    const std::string& own = pm ? s.pmMarker : s.amMarker;
    marker = own.empty() ? std::string_view(pm ? "PM" : "AM") : std::string_view(own);
  }
  if (!marker.empty() && s.markerBeforeTime) {
    out += marker;
    out += ' ';
  }
  AppendZeroPadded(out, hour, s.hourLeadingZero ? 2 : 1);
  out += s.timeSeparator;
  AppendZeroPadded(out, t.minute, 2);
  out += s.timeSeparator;
  AppendZeroPadded(out, t.second, 2);
  if (!marker.empty() && !s.markerBeforeTime) {
    out += ' ';
    out += marker;
  }
}

// Only A to Z are folded, so a marker with other letters matches only in its exact case.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads a text left to right; every read skips the blanks before what it reads.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::size_t Position() const { return pos_; }
  void Rewind(std::size_t pos) { pos_ = pos; }

  // Only the space character is skipped; a tab stops every read.
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }

  struct Number {
    int value = 0;
    int digits = 0;
  };
  // A number of one to four digits.
  std::optional<Number> ReadNumber() {
    const std::size_t start = pos_;
    SkipBlanks();
    Number n;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Counting the fifth digit before breaking lets the check below reject the number. So
      // "12345" fails as a whole and is never split into "1234" and "5".
      if (++n.digits > 4) break;
      n.value = n.value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    if (n.digits == 0 || n.digits > 4) {
      // The rewind also returns the blanks that were skipped, so a failed read leaves the scanner
      // exactly where it was.
      pos_ = start;
      return std::nullopt;
    }
    return n;
  }

  // An exact piece of text such as a separator (never matches an empty one).
  bool ReadLiteral(std::string_view literal) {
    const std::size_t start = pos_;
    SkipBlanks();
    if (!literal.empty() && text_.substr(pos_, literal.size()) == literal) {
      pos_ += literal.size();
      return true;
    }
    pos_ = start;
    return false;
  }

  // One of the markers, in any letter case; the longest that matches wins.
  template <std::size_t N>
  std::optional<std::size_t> ReadMarker(const std::array<std::string_view, N>& markers) {
    const std::size_t start = pos_;
    SkipBlanks();
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < N; ++i) {
      const std::string_view m = markers[i];
      // An empty settings marker is skipped, so it can never match at every position.
      if (m.empty() || m.size() > text_.size() - pos_) continue;
      // Ties keep the earlier index, so a settings marker spelled "AM" keeps index 0. isPm treats
      // indexes 1 and 3 alike either way.
      if (best && markers[*best].size() >= m.size()) continue;
      if (std::equal(m.begin(), m.end(), text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                     [](char a, char b) { return LowerAscii(a) == LowerAscii(b); }))
        best = i;
    }
    if (best)
      pos_ += markers[*best].size();
    else
      pos_ = start;
    return best;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// count is 2 or 3; n[2] is meaningful only when count is 3.
struct DateNumbers {
  Scanner::Number n[3];
  int count = 0;
};

// Two or three numbers joined by the date separator, and an optional separator after them.
std::optional<DateNumbers> ReadDate(Scanner& sc, const RegionalSettings& s) {
  const std::size_t start = sc.Position();
  DateNumbers d;
  auto first = sc.ReadNumber();
  // One number without a date separator is not a date. So "14:30" with "/" dates rewinds here and
  // is then read as a time.
  if (!first || !sc.ReadLiteral(s.dateSeparator)) {
    sc.Rewind(start);
    return std::nullopt;
  }
  auto second = sc.ReadNumber();
  if (!second) {
    sc.Rewind(start);
    return std::nullopt;
  }
  d.n[0] = *first;
  d.n[1] = *second;
  d.count = 2;
  // A separator with no number after it stays consumed, so "3/4/ 10:00" reads as a two-number date
  // followed by a time.
  if (sc.ReadLiteral(s.dateSeparator)) {
    if (auto third = sc.ReadNumber()) {
      d.n[2] = *third;
      d.count = 3;
      // A trailing separator after the third number, as in "2024/3/4/", is consumed too.
      sc.ReadLiteral(s.dateSeparator);
    }
  }
  return d;
}

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Hour, optionally minutes, seconds and milliseconds, with an AM or PM marker before or after.
std::optional<TimeOfDay> ReadTime(Scanner& sc, const RegionalSettings& s) {
  const std::array<std::string_view, 4> markers = {s.amMarker, s.pmMarker, "AM", "PM"};
  const auto isPm = [](std::size_t i) { return i == 1 || i == 3; };

  // A marker may come before the hour. Only when none is found there is one looked for after the
  // time (below).
  std::optional<std::size_t> marker = sc.ReadMarker(markers);
  const auto hour = sc.ReadNumber();
  // Failures here return without rewinding; both callers throw in that case.
  if (!hour) return std::nullopt;
  TimeOfDay t;
  t.hour = hour->value;
  if (sc.ReadLiteral(s.timeSeparator)) {
    const auto minute = sc.ReadNumber();
    if (!minute) return std::nullopt;
    t.minute = minute->value;
    if (sc.ReadLiteral(s.timeSeparator)) {
      const auto second = sc.ReadNumber();
      if (!second) return std::nullopt;
      t.second = second->value;
      if (sc.ReadLiteral(s.decimalSeparator)) {
        const auto millis = sc.ReadNumber();
        // A millisecond field of up to four digits is read. It must not exceed 999, and it is then
        // dropped.
        if (!millis || millis->value > 999) return std::nullopt;
      }
    }
  }
  if (!marker) marker = sc.ReadMarker(markers);
  if (t.minute > 59 || t.second > 59) return std::nullopt;
  if (marker) {
    if (t.hour < 1 || t.hour > 12) return std::nullopt;
    // "12 AM" becomes 0 and "12 PM" becomes 0 + 12 = 12. "1 PM" becomes 13.
    t.hour %= 12;
    if (isPm(*marker)) t.hour += 12;
  } else if (t.hour > 23) {
    return std::nullopt;
  }
  return t;
}

// Three- or four-digit years are taken as they stand. With currentYear 2024, low is 1974 and the
// century base is 1900. A value of 80 gives 1980, while 30 gives 1930, which is below 1974, so it
// becomes 2030. The window therefore runs from 1974 to 2073.
int WindowedYear(const Scanner::Number& n, int currentYear) {
  if (n.digits > 2) return n.value;
  const int low = currentYear - 50;
  // The double modulo keeps the remainder non-negative when low is below zero, which happens for a
  // currentYear under 50.
  int year = low - ((low % 100) + 100) % 100 + n.value;
  if (year < low) year += 100;
  return year;
}

}  // namespace

namespace {
std::string NotValidMessage(std::string_view text) {
  constexpr std::string_view kTail = "' is not a valid date and time";
  std::string message;
  message.reserve(1 + text.size() + kTail.size());
  message.push_back('\'');
  message.append(text);
  message.append(kTail);
  return message;
}
}  // namespace

TimeTextError::TimeTextError(std::string_view text) : std::runtime_error(NotValidMessage(text)) {}

TimeRangeError::TimeRangeError(const FileInstant& instant)
    : std::range_error("the file time " + std::to_string(instant.seconds) +
                       " s lies outside the years 1 to 9999") {}

std::string FormatTimeText(const LocalDateTime& local, const RegionalSettings& settings) {
  std::string out;
  out.reserve(24);
  AppendDate(out, local, settings);
  // Midnight is left out, which matches ParseTimeText reading a date alone as midnight.
  if (local.hour != 0 || local.minute != 0 || local.second != 0) {
    out += ' ';
    AppendTime(out, local, settings);
  }
  return out;
}

std::string FormatDateTimeText(const LocalDateTime& local, const RegionalSettings& settings) {
  std::string out;
  out.reserve(24);
  AppendDate(out, local, settings);
  out += ' ';
  AppendTime(out, local, settings);
  return out;
}

LocalDateTime ParseTimeText(std::string_view text, const RegionalSettings& settings,
                            int currentYear) {
  Scanner sc(text);
  LocalDateTime result;  // 30 December 1899, midnight
  if (const auto date = ReadDate(sc, settings)) {
    const Scanner::Number* n = date->n;
    int day = 0, month = 0, year = currentYear;
    // A two-number date keeps currentYear as its year. It reads day first only in DayMonthYear
    // order, and month first otherwise, including YearMonthDay. For example, "4/3" gives 4 March
    // in DayMonthYear order.
    if (date->count == 3) {
      switch (settings.dateOrder) {
        case DateOrder::MonthDayYear:
          month = n[0].value, day = n[1].value, year = WindowedYear(n[2], currentYear);
          break;
        case DateOrder::DayMonthYear:
          day = n[0].value, month = n[1].value, year = WindowedYear(n[2], currentYear);
          break;
        case DateOrder::YearMonthDay:
          year = WindowedYear(n[0], currentYear), month = n[1].value, day = n[2].value;
          break;
      }
    } else if (settings.dateOrder == DateOrder::DayMonthYear) {
      day = n[0].value, month = n[1].value;
    } else {
      month = n[0].value, day = n[1].value;
    }
    result.year = year;
    result.month = month;
    result.day = day;
    result.hour = result.minute = result.second = 0;
    // AtEnd skips blanks, so trailing spaces after a date are not taken for a time.
    if (!sc.AtEnd()) {
      const auto time = ReadTime(sc, settings);
      if (!time) throw TimeTextError(text);
      result.hour = time->hour;
      result.minute = time->minute;
      result.second = time->second;
    }
  } else {
    const auto time = ReadTime(sc, settings);
    if (!time) throw TimeTextError(text);
    result.hour = time->hour;
    result.minute = time->minute;
    result.second = time->second;
  }
  // This rejects leftover text, and IsValid rejects impossible dates such as the 31st of February.
  if (!sc.AtEnd() || !IsValid(result)) throw TimeTextError(text);
  return result;
}

std::int64_t FileTimeWallSeconds(FileInstant instant, platform::LocalTimeZone& zone) {
  // Offsets stay well below a day; beyond this margin the zone is not asked at all.
  constexpr std::int64_t kMargin = 2 * 86400;
  // The first check keeps extreme values away from the zone. The second is needed because the
  // offset can push a time just inside the margin across the boundary.
  if (instant.seconds < kFirstWallSecond - kMargin || instant.seconds > kLastWallSecond + kMargin)
    throw TimeRangeError(instant);
  const std::int64_t wall = zone.ToWallSeconds(instant.seconds);
  if (wall < kFirstWallSecond || wall > kLastWallSecond) throw TimeRangeError(instant);
  return wall;
}

std::string FileTimeToText(FileInstant instant, const RegionalSettings& settings,
                           platform::LocalTimeZone& zone) {
  return FormatTimeText(LocalDateTimeOf(FileTimeWallSeconds(instant, zone)), settings);
}

FileInstant TextToFileTime(std::string_view text, const RegionalSettings& settings,
                           platform::LocalTimeZone& zone) {
  return ReadWallTimeText(text, settings, zone).instant;
}

WallTimeInstant ReadWallTimeText(std::string_view text, const RegionalSettings& settings,
                                 platform::LocalTimeZone& zone) {
  // Short years are windowed around the year of the zone's current local date.
  const int currentYear = LocalDateTimeOf(zone.NowWallSeconds()).year;
  const LocalDateTime local = ParseTimeText(text, settings, currentYear);
  const platform::LocalTimeZone::WallTimeReading reading = zone.ReadWallTime(WallSecondsOf(local));
  WallTimeInstant result;
  // A repeated local time gives its first occurrence here; its second is recorded only when
  // reading.Repeated() is true. Nanoseconds are always zero.
  result.instant = FileInstant{reading.first, 0};
  if (reading.Repeated()) result.secondOccurrence = FileInstant{reading.second, 0};
  result.skipped = reading.skipped;
  return result;
}

std::string FileTimeToText(FileInstant instant, const RegionalSettings& settings) {
  // Each call builds its own LocalTimeZone, which is the cost the header advises avoiding in
  // loops.
  platform::LocalTimeZone zone;
  return FileTimeToText(instant, settings, zone);
}

FileInstant TextToFileTime(std::string_view text, const RegionalSettings& settings) {
  platform::LocalTimeZone zone;
  return TextToFileTime(text, settings, zone);
}

}  // namespace stampwright
