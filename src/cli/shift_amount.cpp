/*
 * Turns a shift text into a KindShift by scanning runs of digits followed by a unit, placing each
 * amount in one of six piece slots, then joining the slots as comma-separated text with 0 for any
 * unit left out. Every malformed input throws a UsageError built by BadShift, which adds a format
 * hint.
 */
#include "cli/shift_amount.h"

#include <array>
#include <cctype>

#include "cli/usage_error.h"

namespace stampwright::cli {
namespace {

struct Unit {
  std::string_view name;
  int piece;  // position in the pieces text
};

// The unit names m and min share slot 4, so writing both counts as the same unit given twice.
constexpr std::array<Unit, 7> kUnits = {
    {{"y", 0}, {"mo", 1}, {"d", 2}, {"h", 3}, {"m", 4}, {"min", 4}, {"s", 5}}};

// Amounts longer than this could not be held; no sensible shift needs them.
constexpr std::size_t kMaxDigits = 9;

UsageError BadShift(std::string_view text, const std::string& why) {
  return UsageError("invalid shift '" + std::string(text) + "': " + why +
                    " (write it like +1y2mo3d, -90min or +1h30m15s)");
}

}  // namespace

KindShift ParseShift(std::string_view text) {
  KindShift shift;
  std::size_t i = 0;
  // Without a sign, plus keeps the KindShift default.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    shift.plus = text[i] == '+';
    ++i;
  }
  if (i == text.size()) throw BadShift(text, "no amount given");

  std::array<std::string, 6> amounts;
  std::array<bool, 6> given{};
  while (i < text.size()) {
    const std::size_t digitsFrom = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == digitsFrom)
      throw BadShift(text, "expected a number at '" + std::string(text.substr(i)) + "'");
    std::string_view digits = text.substr(digitsFrom, i - digitsFrom);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > kMaxDigits) throw BadShift(text, "amount too large");

    const std::size_t unitFrom = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    const std::string_view unitName = text.substr(unitFrom, i - unitFrom);
    if (unitName.empty())
      throw BadShift(text, "the amount " + std::string(digits) + " has no unit");
    const Unit* unit = nullptr;
    for (const Unit& u : kUnits)
      if (u.name == unitName) unit = &u;
    if (unit == nullptr) throw BadShift(text, "unknown unit '" + std::string(unitName) + "'");
    if (given[unit->piece])
      throw BadShift(text, "unit '" + std::string(unitName) + "' given twice");
    given[unit->piece] = true;
    amounts[unit->piece] = digits;
  }

  // Example: "-90min" leaves plus false and pieces "0,0,0,0,90,0".
  shift.pieces.clear();
  for (std::size_t p = 0; p < amounts.size(); ++p) {
    if (p > 0) shift.pieces += ',';
    shift.pieces += given[p] ? amounts[p] : "0";
  }
  return shift;
}

}  // namespace stampwright::cli
