/*
 * Fills LocaleTexts with date, time and number texts, either from the process locale or from a
 * named locale created with newlocale, read with nl_langinfo_l and then freed. Null answers become
 * empty strings.
 */
#include "core/platform/locale_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <stdexcept>

namespace stampwright::platform {
namespace {

// Building a std::string from a null pointer is undefined, so null becomes "".
std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

LocaleTexts ReadLocaleTexts() {
  LocaleTexts t;
  t.dateFormat = Text(nl_langinfo(D_FMT));
  t.timeFormat = Text(nl_langinfo(T_FMT));
  t.timeFormatAmPm = Text(nl_langinfo(T_FMT_AMPM));
  t.amMarker = Text(nl_langinfo(AM_STR));
  t.pmMarker = Text(nl_langinfo(PM_STR));
  // Separators come from localeconv, that is from LC_NUMERIC.
  const lconv* numbers = localeconv();
  t.decimalSeparator = Text(numbers->decimal_point);
  t.thousandsSeparator = Text(numbers->thousands_sep);
  return t;
}

LocaleTexts ReadLocaleTexts(const char* localeName) {
  const locale_t loc = newlocale(LC_ALL_MASK, localeName, static_cast<locale_t>(nullptr));
  // newlocale returns a null locale_t when the name is unknown or not installed.
  if (loc == static_cast<locale_t>(nullptr))
    throw std::runtime_error(std::string("the locale \"") + localeName + "\" is not installed");
  LocaleTexts t;
  t.dateFormat = Text(nl_langinfo_l(D_FMT, loc));
  t.timeFormat = Text(nl_langinfo_l(T_FMT, loc));
  t.timeFormatAmPm = Text(nl_langinfo_l(T_FMT_AMPM, loc));
  t.amMarker = Text(nl_langinfo_l(AM_STR, loc));
  t.pmMarker = Text(nl_langinfo_l(PM_STR, loc));
  t.decimalSeparator = Text(nl_langinfo_l(RADIXCHAR, loc));
  t.thousandsSeparator = Text(nl_langinfo_l(THOUSEP, loc));
  // Freed only after every text has been copied, since the strings nl_langinfo_l returns belong to
  // loc.
  freelocale(loc);
  return t;
}

}  // namespace stampwright::platform
