#pragma once

#include <optional>
#include <string_view>

#include "core/catalogue/time_text.h"
#include "core/platform/file_instant.h"

namespace stampwright::cli {

// A date and time written in ISO 8601 form: "2024-02-29", "2024-02-29 13:05",
// "2024-02-29T13:05:00", optionally followed by "Z" or an offset "+01:00", "+0100", "+01" that says
// in which zone the fields are; without one they are local time. Whole seconds only.
struct IsoDateTime {
  LocalDateTime fields;
  std::optional<int> offsetMinutes;  // east of UTC
};

// nullopt when text does not begin like an ISO date (four digits and "-"); throws UsageError when
// it does but is not a valid ISO date and time.
std::optional<IsoDateTime> ParseIsoDateTime(std::string_view text);

// The instant an ISO date and time with a zone offset names.
FileInstant InstantOf(const LocalDateTime& fields, int offsetMinutes);

}  // namespace stampwright::cli
