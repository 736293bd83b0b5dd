#include "core/catalogue/locale_patterns.h"
#include "core/catalogue/text_scan.h"

#include <optional>
#include <string_view>
#include <vector>

namespace stampwright {
namespace {

// One piece of a strftime format: a conversion (its letter, and whether a flag asked for no
// padding) or the literal text between two conversions.
struct Piece {
  char conversion = 0;  // 0 for literal text
  bool unpadded = false;
  std::string literal;
};

// Splits a format into pieces, expanding the composite conversions the date and time formats
// use. timeFormatAmPm is what "%r" stands for.
std::vector<Piece> Split(std::string_view format, std::string_view timeFormatAmPm, int depth = 0) {
  std::vector<Piece> pieces;
  const auto addLiteral = [&](std::string_view text) {
    if (pieces.empty() || pieces.back().conversion != 0) pieces.push_back(Piece{});
    pieces.back().literal += text;
  };
  const auto addAll = [&](std::string_view sub) {
    if (depth > 2) return;  // "%r" naming itself: give up on it
    for (Piece& p : Split(sub, timeFormatAmPm, depth + 1)) {
      if (p.conversion == 0)
        addLiteral(p.literal);
      else
        pieces.push_back(std::move(p));
    }
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      addLiteral(format.substr(i, 1));
      continue;
    }
    ++i;
    bool unpadded = false;
    while (i < format.size() &&
           std::string_view("-_0^#").find(format[i]) != std::string_view::npos) {
      if (format[i] == '-' || format[i] == '_') unpadded = true;
      ++i;
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
    if (i == format.size()) break;
    const char c = format[i];
    switch (c) {
      case '%':
        addLiteral("%");
        break;
      case 'n':
        addLiteral("\n");
        break;
      case 't':
        addLiteral("\t");
        break;
      case 'D':
        addAll("%m/%d/%y");
        break;
      case 'F':
        addAll("%Y-%m-%d");
        break;
      case 'T':
        addAll("%H:%M:%S");
        break;
      case 'R':
        addAll("%H:%M");
        break;
      case 'r':
        addAll(timeFormatAmPm);
        break;
      default:
        pieces.push_back(Piece{c, unpadded, {}});
    }
  }
  return pieces;
}

// The literal text between two conversions (by index into pieces), or nullopt when another
// conversion stands between them.
std::optional<std::string> Between(const std::vector<Piece>& pieces, std::size_t a, std::size_t b) {
  std::string text;
  for (std::size_t i = a + 1; i < b; ++i) {
    if (pieces[i].conversion != 0) return std::nullopt;
    text += pieces[i].literal;
  }
  return std::string(Trim(text, IsSpace));
}

void UseIsoDate(RegionalSettings& s) {
  s.dateOrder = DateOrder::YearMonthDay;
  s.dateSeparator = "-";
  s.dayLeadingZero = true;
  s.monthLeadingZero = true;
}

// Day, month and year as numbers joined by one separator; anything else gives the ISO date.
void ReadDateFormat(const std::vector<Piece>& pieces, RegionalSettings& s) {
  std::vector<std::size_t> fields;  // indexes of the day, month and year conversions
  std::string order;                // "d", "m", "y" in the order they appear
  bool dayZero = true, monthZero = true;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    switch (p.conversion) {
      case 0:
        continue;
      case 'd':
      case 'e':
        order += 'd';
        dayZero = p.conversion == 'd' && !p.unpadded;
        break;
      case 'm':
        order += 'm';
        monthZero = !p.unpadded;
        break;
      case 'y':
      case 'Y':
        order += 'y';
        break;
      default:
        return UseIsoDate(s);  // month or weekday names, eras, anything else
    }
    fields.push_back(i);
  }
  if (order != "mdy" && order != "dmy" && order != "ymd") return UseIsoDate(s);
  const auto first = Between(pieces, fields[0], fields[1]);
  const auto second = Between(pieces, fields[1], fields[2]);
  if (!first || !second || first->empty() || *first != *second) return UseIsoDate(s);
  // Text before the date, or after it other than the separator once more, is not a number date.
  if (fields[0] != 0 && !Trim(pieces[0].literal, IsSpace).empty()) return UseIsoDate(s);
  if (fields[2] + 1 < pieces.size()) {
    const std::string after = std::string(Trim(pieces[fields[2] + 1].literal, IsSpace));
    if (!after.empty() && after != *first) return UseIsoDate(s);
  }
  s.dateOrder = order == "mdy"   ? DateOrder::MonthDayYear
                : order == "dmy" ? DateOrder::DayMonthYear
                                 : DateOrder::YearMonthDay;
  s.dateSeparator = *first;
  s.dayLeadingZero = dayZero;
  s.monthLeadingZero = monthZero;
}

void ReadTimeFormat(const std::vector<Piece>& pieces, RegionalSettings& s) {
  std::optional<std::size_t> hour, minute, second, marker;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    switch (pieces[i].conversion) {
      case 'H':
      case 'k':
      case 'I':
      case 'l':
        if (!hour) hour = i;
        break;
      case 'M':
        if (!minute) minute = i;
        break;
      case 'S':
        if (!second) second = i;
        break;
      case 'p':
      case 'P':
        if (!marker) marker = i;
        break;
      default:
        break;
    }
  }
  s.twelveHourClock = false;
  s.hourLeadingZero = true;
  s.markerBeforeTime = false;
  s.timeSeparator = ":";
  if (!hour) return;
  const char h = pieces[*hour].conversion;
  s.twelveHourClock = (h == 'I' || h == 'l') && !s.amMarker.empty() && !s.pmMarker.empty();
  s.hourLeadingZero = (h == 'H' || h == 'I') && !pieces[*hour].unpadded;
  s.markerBeforeTime = s.twelveHourClock && marker && *marker < *hour;
  if (minute && *minute > *hour) {
    const auto sep = Between(pieces, *hour, *minute);
    const auto sep2 = second && *second > *minute ? Between(pieces, *minute, *second) : sep;
    if (sep && sep2 && !sep->empty() && *sep == *sep2) s.timeSeparator = *sep;
  }
}

}  // namespace

RegionalSettings SettingsFromLocaleTexts(const platform::LocaleTexts& texts) {
  RegionalSettings s;
  s.amMarker = texts.amMarker;
  s.pmMarker = texts.pmMarker;
  ReadDateFormat(Split(texts.dateFormat, texts.timeFormatAmPm), s);
  ReadTimeFormat(Split(texts.timeFormat, texts.timeFormatAmPm), s);
  s.decimalSeparator = texts.decimalSeparator.empty() ? "." : texts.decimalSeparator;
  s.thousandsSeparator = texts.thousandsSeparator;
  return s;
}

RegionalSettings ReadRegionalSettings() {
  return SettingsFromLocaleTexts(platform::ReadLocaleTexts());
}

RegionalSettings ReadRegionalSettings(const char* localeName) {
  return SettingsFromLocaleTexts(platform::ReadLocaleTexts(localeName));
}

}  // namespace stampwright
