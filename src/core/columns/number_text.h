#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/catalogue/regional_settings.h"

namespace stampwright {

// Reads a decimal number written with the settings' decimal separator: optional spaces, an
// optional sign, digits with at most one decimal separator (digits on at least one side), an
// optional exponent (e or E, optional sign, digits), optional spaces. No thousands separators.
// nullopt for anything else, the empty text and numbers beyond the range of a double included.
std::optional<double> ParseNumberText(std::string_view text, const RegionalSettings& settings);

// Whether ParseNumberText accepts the text.
bool IsNumberText(std::string_view text, const RegionalSettings& settings);

// The value a number column sorts by: the number, or 0 for a text that is not one.
double NumberSortValue(std::string_view text, const RegionalSettings& settings);

// 1 when text1's number is greater than text2's, otherwise -1 (equal numbers give -1). Texts
// that are not numbers count as 0.
int CompareNumberTexts(std::string_view text1, std::string_view text2,
                       const RegionalSettings& settings);

// A number in fixed-point form with exactly two decimals (halves rounded away from zero) and
// thousands separators, with the settings' separators: 1234.5 -> "1,234.50".
std::string FormatTwoDecimals(double value, const RegionalSettings& settings);

}  // namespace stampwright
