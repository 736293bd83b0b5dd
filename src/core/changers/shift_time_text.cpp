#include "core/changers/shift_time_text.h"

#include "core/catalogue/time_text.h"
#include "core/changers/calendar_shift.h"

namespace stampwright {

std::string ShiftTimeText(std::string_view baseText, const ShiftAmounts& amounts,
                          const RegionalSettings& settings, int currentYear) {
  const LocalDateTime base = ParseTimeText(baseText, settings, currentYear);
  const std::optional<LocalDateTime> shifted = ShiftDateTime(base, amounts);
  if (!shifted) {
    throw ShiftRangeError("shifting '" + std::string(baseText) +
                          "' gives a date outside the years 1 to 9999");
  }
  return FormatTimeText(*shifted, settings);
}

std::string ShiftTimeText(std::string_view baseText, std::string_view pieces, bool plus,
                          const RegionalSettings& settings, int currentYear) {
  return ShiftTimeText(baseText, ParsePieces(pieces, plus), settings, currentYear);
}

}  // namespace stampwright
