/*
 * Splits a pieces text on commas into exactly six fields and reads each as a signed 64-bit whole
 * number, rejecting overflow. All six are negated when the direction is backwards. Errors name the
 * field without a time kind; a caller adds the kind with WithKind.
 */
#include "core/changers/shift_amounts.h"
#include "core/catalogue/text_scan.h"

#include <limits>
#include <vector>

namespace stampwright {
namespace {

constexpr std::array<std::string_view, 3> kKindNames = {"Create", "Access", "Write"};

std::string MessageOf(std::optional<TimeKind> kind, Piece piece, std::string_view amount,
                      std::string_view reason) {
  std::string m;
  // This indexes by the TimeKind's underlying value.
  if (kind) m.append(kKindNames[static_cast<std::size_t>(*kind)]).append(" time, ");
  m.append(kPieceNames[static_cast<std::size_t>(piece)]).append(": \"");
  m.append(amount).append("\" ").append(reason);
  return m;
}

std::int64_t ParseAmount(Piece piece, std::string_view raw) {
  const std::string_view s = Trim(raw, IsSpace);
  if (s.empty()) throw PieceAmountError({}, piece, raw, "is empty, not a whole number");
  std::size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) throw PieceAmountError({}, piece, raw, "is a sign without a number");
  std::int64_t value = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') throw PieceAmountError({}, piece, raw, "is not a whole number");
    const int digit = c - '0';
    // value×10 + digit stays at or below kMax exactly when value ≤ (kMax − digit)/10. Appending 7
    // to 922337203685477580 passes, while appending 8 is rejected.
    if (value > (kMax - digit) / 10) throw PieceAmountError({}, piece, raw, "is too large");
    value = value * 10 + digit;
  }
  // value never exceeds kMax, so negating it cannot overflow.
  return negative ? -value : value;
}

}  // namespace

PieceAmountError::PieceAmountError(std::optional<TimeKind> kind, Piece piece,
                                   std::string_view amount, std::string_view reason)
    : std::invalid_argument(MessageOf(kind, piece, amount, reason)),
      kind_(kind),
      piece_(piece),
      amount_(amount),
      reason_(reason) {}

PieceAmountError PieceAmountError::WithKind(TimeKind kind) const {
  return PieceAmountError(kind, piece_, amount_, reason_);
}

ShiftAmounts ParsePieces(std::string_view pieces, bool plus) {
  std::vector<std::string_view> parts;
  // Every comma yields a part. A trailing comma leaves an empty last part, which ParseAmount
  // rejects. "0,0,0" gives three parts and reports Hours, the first absent field, as missing.
  for (;;) {
    const std::size_t comma = pieces.find(',');
    parts.push_back(pieces.substr(0, comma));
    if (comma == std::string_view::npos) break;
    pieces.remove_prefix(comma + 1);
  }
  if (parts.size() < kPieceCount)
    throw PieceAmountError({}, static_cast<Piece>(parts.size()), "",
                           "is missing: six amounts are needed");
  if (parts.size() > kPieceCount) {
    std::string rest;
    // Extra parts are shown with their commas and reported against Seconds. For example,
    // "0,0,0,0,0,0,7" reports ",7".
    for (std::size_t i = kPieceCount; i < parts.size(); ++i) rest.append(",").append(parts[i]);
    throw PieceAmountError({}, Piece::Seconds, rest, "follows the last amount");
  }
  ShiftAmounts amounts;
  for (std::size_t i = 0; i < kPieceCount; ++i) {
    const std::int64_t n = ParseAmount(static_cast<Piece>(i), parts[i]);
    amounts.n[i] = plus ? n : -n;
  }
  return amounts;
}

}  // namespace stampwright
