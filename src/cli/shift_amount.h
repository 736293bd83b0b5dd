#pragma once

#include <string>
#include <string_view>

namespace stampwright::cli {

// A shift as the piece change takes it: a direction and the pieces text, the six amounts years,
// months, days, hours, minutes and seconds joined by ",".
struct PieceShift {
  bool plus = true;
  std::string pieces = "0,0,0,0,0,0";
  friend bool operator==(const PieceShift&, const PieceShift&) = default;
};

// Reads a shift written as an optional sign followed by amounts with units, each unit at most
// once, in any order: "+1y2mo3d", "-90min", "+1h30m15s". Units: y (years), mo (months), d (days),
// h (hours), m or min (minutes), s (seconds). Without a sign the shift goes forward. Throws
// UsageError naming what is wrong.
PieceShift ParseShift(std::string_view text);

}  // namespace stampwright::cli
