/*
 * Turns counts into status texts: GroupedNumber puts the settings' separator between groups of
 * three digits, and the text builders add a noun that is singular only for exactly one.
 */
#include "core/catalogue/count_text.h"

namespace stampwright {

std::string GroupedNumber(std::size_t count, const RegionalSettings& settings) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before a digit when the number of digits from it to the end is a multiple
    // of three, so 1234567 gives 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += settings.thousandsSeparator;
    grouped += digits[i];
  }
  return grouped;
}

std::string ItemCountText(std::size_t count, const RegionalSettings& settings) {
  return GroupedNumber(count, settings) + (count == 1 ? " item" : " items");
}

std::string ListCountsText(std::size_t entries, std::size_t checked, std::size_t pending,
                           const RegionalSettings& settings) {
  return GroupedNumber(entries, settings) + (entries == 1 ? " entry, " : " entries, ") +
         GroupedNumber(checked, settings) + " checked, " + GroupedNumber(pending, settings) +
         (pending == 1 ? " preview pending" : " previews pending");
}

}  // namespace stampwright
