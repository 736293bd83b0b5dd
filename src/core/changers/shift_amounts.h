#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/catalogue/column_kind.h"

namespace stampwright {

// The six amounts of a piece change, in the order of a pieces text.
enum class Piece : std::uint8_t { Years = 0, Months, Days, Hours, Minutes, Seconds };

inline constexpr std::size_t kPieceCount = 6;
inline constexpr std::array<std::string_view, kPieceCount> kPieceNames = {
    "Years", "Months", "Days", "Hours", "Minutes", "Seconds"};

// The amounts of one time kind, signed by the chosen direction, indexed by Piece.
struct ShiftAmounts {
  std::array<std::int64_t, kPieceCount> n{};
  std::int64_t operator[](Piece p) const { return n[static_cast<std::size_t>(p)]; }
  friend bool operator==(const ShiftAmounts&, const ShiftAmounts&) = default;
};

// An amount of a pieces text that is not a whole number. The message names the field, for
// example: Create time, Hours: "1x" is not a whole number.
class PieceAmountError : public std::invalid_argument {
 public:
  PieceAmountError(std::optional<TimeKind> kind, Piece piece, std::string_view amount,
                   std::string_view reason);
  std::optional<TimeKind> Kind() const { return kind_; }
  Piece Field() const { return piece_; }
  // The same error, now naming the time kind it belongs to.
  PieceAmountError WithKind(TimeKind kind) const;

 private:
  std::optional<TimeKind> kind_;
  Piece piece_;
  std::string amount_;
  std::string reason_;
};

// Reads a pieces text: six amounts joined by ",", in the order Years, Months, Days, Hours,
// Minutes, Seconds; spaces around an amount are dropped. An amount is a whole number with an
// optional sign ("+5", "-5"). When plus is false every amount is negated, so "- minus" with -5
// moves forward. Throws PieceAmountError for an empty amount, a lone sign, any other character,
// a number too large, or a text that does not hold exactly six amounts.
ShiftAmounts ParsePieces(std::string_view pieces, bool plus);

}  // namespace stampwright
