#include "core/catalogue/count_text.h"

namespace stampwright {

std::string ItemCountText(std::size_t count, const RegionalSettings& settings) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += settings.thousandsSeparator;
    grouped += digits[i];
  }
  return grouped + (count == 1 ? " item" : " items");
}

}  // namespace stampwright
