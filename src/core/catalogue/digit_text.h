#pragma once

#include <cstdint>
#include <string>

namespace stampwright {

// Appends value (not negative) in decimal with at least minDigits digits, zeros in front. Used on
// hot paths (time texts, journal lines), so it formats without locale or printf.
inline void AppendZeroPadded(std::string& out, std::int64_t value, int minDigits) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = n; i < minDigits; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

}  // namespace stampwright
