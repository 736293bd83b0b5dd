#pragma once

#include <string>
#include <string_view>

#include "core/changers/piece_change.h"

namespace stampwright::cli {

// Reads a shift (as the piece change takes it: a direction and the six amounts) written as an
// optional sign followed by amounts with units, each unit at most once, in any order: "+1y2mo3d",
// "-90min", "+1h30m15s". Units: y (years), mo (months), d (days), h (hours), m or min (minutes), s
// (seconds). Without a sign the shift goes forward. Throws UsageError naming what is wrong.
KindShift ParseShift(std::string_view text);

}  // namespace stampwright::cli
