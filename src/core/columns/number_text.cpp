/*
 * Reads and writes the numbers of number columns using the regional separators. ParseNumberText
 * rewrites the text into the plain form std::from_chars accepts, then lets from_chars convert it.
 * IsNumberText, NumberSortValue and CompareNumberTexts are all built on ParseNumberText.
 * FormatTwoDecimals goes the other way: it rounds to hundredths and groups the integer digits by
 * threes.
 */
#include "core/columns/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace stampwright {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ParseNumberText(std::string_view text, const RegionalSettings& settings) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);

  // Rewritten in the form from_chars reads: [-]digits[.digits][e[-]digits].
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // A '+' is dropped, because from_chars does not accept a leading plus sign.
    if (text[i] == '-') plain += '-';
    ++i;
  }
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) plain += text[i];
  const std::string& separator = settings.decimalSeparator;
  // The separator is compared as a whole, so it may be longer than one character. With "," as the
  // separator, "-1,5" becomes "-1.5". A second separator is left unread and fails the end check
  // below.
  if (!separator.empty() && text.substr(i, separator.size()) == separator) {
    plain += '.';
    i += separator.size();
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) plain += text[i];
  }
  // Digits on either side count, so ",5" and "5," are read, while "," alone and "-" are not.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      if (text[i] == '-') plain += '-';
      ++i;
    }
    std::size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) plain += text[i];
    // An exponent mark needs digits after it: "1e" and "1e-" are rejected.
    if (exponentDigits == 0) return std::nullopt;
  }
  // Any leftover character rejects the text, a thousands separator included. With ",", "1.234,5"
  // stops at the '.'.
  if (i != text.size()) return std::nullopt;

  double value = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A number too large or too small for a double makes from_chars report an error, and this gives
  // nullopt.
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

bool IsNumberText(std::string_view text, const RegionalSettings& settings) {
  return ParseNumberText(text, settings).has_value();
}

double NumberSortValue(std::string_view text, const RegionalSettings& settings) {
  return ParseNumberText(text, settings).value_or(0.0);
}

int CompareNumberTexts(std::string_view text1, std::string_view text2,
                       const RegionalSettings& settings) {
  return NumberSortValue(text1, settings) > NumberSortValue(text2, settings) ? 1 : -1;
}

std::string FormatTwoDecimals(double value, const RegionalSettings& settings) {
  // Whole hundredths, halves away from zero; beyond the range of exact integers printf decides.
  const double hundredths = std::round(value * 100.0);
  std::string digits;
  bool negative = false;
  // Below 9e15 the rounded hundredths fit an int64 exactly. Padding to three digits keeps one
  // integer digit: 0.05 gives "005", which splits into "0" and "05".
  if (std::fabs(hundredths) < 9.0e15) {
    auto whole = static_cast<std::int64_t>(hundredths);
    negative = whole < 0;
    const auto magnitude = static_cast<std::uint64_t>(negative ? -whole : whole);
    digits = std::to_string(magnitude);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  } else {
    char buffer[512];
    // Outside that range, printf rounds the magnitude. Removing the '.' three places from the end
    // leaves the same shape of digits as the other branch, with the last two being hundredths. 512
    // bytes hold the largest finite double in this form.
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(value));
    digits = buffer;
    digits.erase(digits.size() - 3, 1);  // the '.'
    negative = value < 0;
  }
  const std::string integer = digits.substr(0, digits.size() - 2);
  const std::string fraction = digits.substr(digits.size() - 2);

  // A value that rounds to zero gets no minus sign, so -0.004 gives "0.00".
  std::string out = negative && (integer != "0" || fraction != "00") ? "-" : "";
  for (std::size_t k = 0; k < integer.size(); ++k) {
    // A separator goes before each full group of three counted from the right, so "1234567" gives
    // "1,234,567".
    if (k > 0 && (integer.size() - k) % 3 == 0) out += settings.thousandsSeparator;
    out += integer[k];
  }
  return out + settings.decimalSeparator + fraction;
}

}  // namespace stampwright
