/*
 * Builds Qt display patterns for the date and time pickers from the regional settings. The
 * leading-zero and clock flags choose the field letters, and the separators are joined in as
 * quoted literals, so a separator letter is not read as a field.
 */
#include "gui/ui/picker_patterns.h"

namespace stampwright::gui {

namespace {

// Qt reads letters in a pattern as fields; literal separators go in single quotes.
QString Literal(const std::string& text) {
  QString s = QString::fromStdString(text);
  // A quote inside a separator is doubled so that it stays literal; a separator of one quote
  // becomes four quotes in all.
  s.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + s + QLatin1Char('\'');
}

}  // namespace

QString DatePickerPattern(const RegionalSettings& settings) {
  const QString day = settings.dayLeadingZero ? QStringLiteral("dd") : QStringLiteral("d");
  const QString month = settings.monthLeadingZero ? QStringLiteral("MM") : QStringLiteral("M");
  const QString year = QStringLiteral("yyyy");
  const QString sep = Literal(settings.dateSeparator);
  switch (settings.dateOrder) {
    case DateOrder::DayMonthYear:
      // Example: a day with a leading zero, a month with one and a dot separator give
      // dd'.'MM'.'yyyy.
      return day + sep + month + sep + year;
    case DateOrder::YearMonthDay:
      return year + sep + month + sep + day;
    case DateOrder::MonthDayYear:
      // MonthDayYear, and any value the switch does not list, both end up in the month-day-year
      // pattern below.
      break;
  }
  return month + sep + day + sep + year;
}

QString TimePickerPattern(const RegionalSettings& settings) {
  const QString sep = Literal(settings.timeSeparator);
  QString hour;
  if (settings.twelveHourClock)
    hour = settings.hourLeadingZero ? QStringLiteral("hh") : QStringLiteral("h");
  else
    hour = settings.hourLeadingZero ? QStringLiteral("HH") : QStringLiteral("H");
  const QString clock = hour + sep + QStringLiteral("mm") + sep + QStringLiteral("ss");
  // A 24-hour clock gets no AM/PM marker.
  if (!settings.twelveHourClock) return clock;
  // The AP marker goes before or after the clock, as the settings say.
  return settings.markerBeforeTime ? QStringLiteral("AP ") + clock : clock + QStringLiteral(" AP");
}

}  // namespace stampwright::gui
