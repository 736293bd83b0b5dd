/*
 * Turns the zone texts of the command line and the configuration into DateZone values and back,
 * and reads a stated time as a UTC instant. ParseDateZone matches the named zones without regard
 * to letter case, cuts an optional UTC prefix and hands the rest to OffsetOf. DateZoneText writes
 * the form that ParseDateZone reads again. InstantOf takes the time's own offset first, then the
 * zone's fixed offset, then the machine's rules.
 */
#include "core/changers/date_zone.h"

#include <stdexcept>

#include "core/catalogue/calendar.h"

namespace stampwright {
namespace {

constexpr std::int32_t kLargestOffset = 18 * 3600;
constexpr std::int64_t kSecondsPerDay = 86400;

std::invalid_argument BadZone(std::string_view text) {
  return std::invalid_argument("\"" + std::string(text) +
                               "\" is not a zone: give local, UTC or an offset like +02:00");
}

// "+HH:MM", "+HHMM", "+HH" or "+H".
std::int32_t OffsetOf(std::string_view text, std::string_view whole) {
  // A sign and at least one digit are needed, so "02:00" without a sign fails here.
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) throw BadZone(whole);
  const bool negative = text[0] == '-';
  std::string_view digits = text.substr(1);
  int hours = 0;
  int minutes = 0;
  auto number = [&](std::string_view part) {
    if (part.empty() || part.size() > 2) throw BadZone(whole);
    int value = 0;
    for (const char c : part) {
      if (c < '0' || c > '9') throw BadZone(whole);
      value = value * 10 + (c - '0');
    }
    return value;
  };
  // With a colon, each part takes one or two digits and the minutes exactly two: "+2:30" passes
  // and "+02:3" fails.
  if (const std::size_t colon = digits.find(':'); colon != std::string_view::npos) {
    hours = number(digits.substr(0, colon));
    minutes = number(digits.substr(colon + 1));
    if (digits.size() - colon - 1 != 2) throw BadZone(whole);
  } else if (digits.size() == 4) {
    hours = number(digits.substr(0, 2));
    minutes = number(digits.substr(2));
  } else {
    // Otherwise the whole text is the hours, so three digits such as "+530" fail in number.
    hours = number(digits);
  }
  if (minutes > 59) throw BadZone(whole);
  const std::int32_t seconds = hours * 3600 + minutes * 60;
  // Hours are at most 99 here, so the sum stays small. "+18:00" (64800 seconds) is allowed and
  // "+18:01" is not.
  if (seconds > kLargestOffset)
    throw std::invalid_argument("the offset \"" + std::string(whole) +
                                "\" is beyond 18 hours from UTC");
  return negative ? -seconds : seconds;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

DateZone ParseDateZone(std::string_view text) {
  if (EqualsIgnoringCase(text, "local")) return DateZone{};
  if (EqualsIgnoringCase(text, "utc") || EqualsIgnoringCase(text, "z")) return DateZone{0};
  std::string_view offset = text;
  // The prefix is cut only when something follows it, so "UTC+02:00" reads as "+02:00" while the
  // message still quotes the whole text.
  if (offset.size() > 3 && EqualsIgnoringCase(offset.substr(0, 3), "utc")) offset.remove_prefix(3);
  return DateZone{OffsetOf(offset, text)};
}

std::string DateZoneText(const DateZone& zone) {
  if (!zone.offsetSeconds) return "local";
  const std::int32_t offset = *zone.offsetSeconds;
  if (offset == 0) return "UTC";
  // Any seconds left over are dropped: -19800 gives "UTC-05:30".
  const std::int32_t magnitude = offset < 0 ? -offset : offset;
  const int hours = magnitude / 3600;
  const int minutes = magnitude / 60 % 60;
  std::string text = offset < 0 ? "UTC-" : "UTC+";
  text += static_cast<char>('0' + hours / 10);
  text += static_cast<char>('0' + hours % 10);
  text += ':';
  text += static_cast<char>('0' + minutes / 10);
  text += static_cast<char>('0' + minutes % 10);
  return text;
}

std::optional<FileInstant> InstantOf(const platform::StatedTime& time, const DateZone& zone,
                                     platform::LocalTimeZone& local) {
  if (!platform::IsValid(time)) return std::nullopt;
  const LocalDateTime fields{time.year, time.month, time.day, time.hour, time.minute, time.second};
  const std::int64_t wall = WallSecondsOf(fields);
  // UTC is the wall time minus the offset: 12:00 at +02:00 is 10:00 UTC.
  std::int64_t utc = 0;
  if (time.offsetSeconds)
    utc = wall - *time.offsetSeconds;
  else if (zone.offsetSeconds)
    utc = wall - *zone.offsetSeconds;
  else
    utc = local.ToUtcSeconds(wall);
  // A day of margin at both ends, so that the instant reads as a date of years 1 to 9999 in
  // every zone.
  if (utc < kFirstWallSecond + kSecondsPerDay || utc > kLastWallSecond - kSecondsPerDay)
    return std::nullopt;
  return FileInstant{utc, time.nanoseconds};
}

}  // namespace stampwright
