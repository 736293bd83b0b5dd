/*
 * Turns an ISO 8601 date and time argument into calendar fields with an optional zone offset, and
 * a time with an offset into an instant. A small Reader walks the text from left to right.
 * ParseIsoDateTime takes the date, then an optional time after 'T' or a space, then an optional
 * 'Z' or signed offset, and then requires the end of the text. Text that does not begin with four
 * digits and '-' yields nullopt; any later malformation throws a UsageError built by BadIso.
 */
#include "cli/iso_date_time.h"

#include <cctype>
#include <cstdint>

#include "cli/usage_error.h"
#include "core/catalogue/calendar.h"
#include "core/catalogue/text_scan.h"

namespace stampwright::cli {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Exactly n digits, or nullopt (nothing taken).
  std::optional<int> Digits(std::size_t n) { return ReadFixedDigits(text_, pos_, n); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

UsageError BadIso(std::string_view text, const std::string& why) {
  return UsageError("invalid date and time '" + std::string(text) + "': " + why +
                    " (ISO form: 2024-02-29 13:05:00 or 2024-02-29T13:05:00)");
}

}  // namespace

std::optional<IsoDateTime> ParseIsoDateTime(std::string_view text) {
  Reader r(text);
  const auto year = r.Digits(4);
  // Only this first check returns nullopt: once "YYYY-" has been read, every later failure throws.
  if (!year || !r.Take('-')) return std::nullopt;

  IsoDateTime iso;
  LocalDateTime& f = iso.fields;
  f.year = *year;
  const auto month = r.Digits(2);
  if (!month || !r.Take('-')) throw BadIso(text, "expected YYYY-MM-DD");
  const auto day = r.Digits(2);
  if (!day) throw BadIso(text, "expected YYYY-MM-DD");
  f.month = *month;
  f.day = *day;
  // A date alone means midnight, and the seconds stay 0 when only hh:mm is given.
  f.hour = f.minute = f.second = 0;
  // Four digits already cap the year at 9999, so only the lower bound needs a check here.
  if (f.year < kFirstYear) throw BadIso(text, "the year must be 1 to 9999");
  if (f.month < 1 || f.month > 12) throw BadIso(text, "no such month");
  // DaysInMonth is given the year, so 2024-02-29 passes while 2023-02-29 throws "no such day".
  if (f.day < 1 || f.day > DaysInMonth(f.year, f.month)) throw BadIso(text, "no such day");

  if (r.Take('T') || r.Take(' ')) {
    const auto hour = r.Digits(2);
    if (!hour || !r.Take(':')) throw BadIso(text, "expected hh:mm after the date");
    const auto minute = r.Digits(2);
    if (!minute) throw BadIso(text, "expected hh:mm after the date");
    f.hour = *hour;
    f.minute = *minute;
    if (r.Take(':')) {
      const auto second = r.Digits(2);
      if (!second) throw BadIso(text, "expected two digits of seconds");
      f.second = *second;
    }
    if (r.Peek() == '.' || r.Peek() == ',')
      throw BadIso(text, "times are set to whole seconds; leave out the fraction");
    if (f.hour > 23 || f.minute > 59 || f.second > 59) throw BadIso(text, "no such time of day");
  }

  if (r.Take('Z')) {
    iso.offsetMinutes = 0;
  } else if (r.Peek() == '+' || r.Peek() == '-') {
    // The comma expression takes the '-' that Peek saw and then yields -1.
    const int sign = r.Take('+') ? 1 : (r.Take('-'), -1);
    const auto hours = r.Digits(2);
    if (!hours) throw BadIso(text, "expected a zone offset like +01:00");
    int minutes = 0;
    // Minutes are optional, so +01, +0100 and +01:00 all parse, but a colon must be followed by
    // two digits; for example, -05:30 gives -330.
    const bool colon = r.Take(':');
    if (const auto m = r.Digits(2)) {
      minutes = *m;
    } else if (colon) {
      throw BadIso(text, "expected a zone offset like +01:00");
    }
    if (*hours > 23 || minutes > 59) throw BadIso(text, "no such zone offset");
    iso.offsetMinutes = sign * (*hours * 60 + minutes);
  }
  if (!r.AtEnd()) throw BadIso(text, "unexpected text at the end");
  return iso;
}

FileInstant InstantOf(const LocalDateTime& f, int offsetMinutes) {
  FileInstant instant;
  // Subtracting the offset turns wall fields into UTC: 13:05 at +01:00 is 3600 seconds less than
  // WallSecondsOf gives, which is 12:05 UTC.
  instant.seconds = WallSecondsOf(f) - std::int64_t{offsetMinutes} * 60;
  return instant;
}

}  // namespace stampwright::cli
