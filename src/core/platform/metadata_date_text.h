#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/platform/stated_time.h"

namespace stampwright::platform {

// Readers of the date texts that photo and video metadata hold. Each takes any bytes (the texts
// come from untrusted files) and gives nullopt for anything that is not a valid date of its form.

// An Exif date and time, "2019:08:14 10:31:07" (a "-" between the date fields is taken too).
// Trailing spaces and NUL bytes are ignored. The unset forms that cameras write
// ("0000:00:00 00:00:00", blanks) are no date.
std::optional<StatedTime> ParseExifDateTime(std::string_view text);

// An Exif offset from UTC, "+02:00" or "-05:30", in seconds east of UTC.
std::optional<std::int32_t> ParseExifOffset(std::string_view text);

// The digits of an Exif sub-second field ("123" is 0.123 s) as nanoseconds; 0 when the field
// holds no digits. Digits after the ninth are dropped.
std::uint32_t ParseExifSubSeconds(std::string_view text);

// An ISO 8601 date and time as video and XMP metadata write it: "2019-08-14T10:31:07",
// optionally with a fraction ".000000" and a zone "Z", "+02:00" or "+0200"; a space may stand for
// the "T". A date without a time ("2019-08-14") is midnight of that day.
std::optional<StatedTime> ParseIsoDateTime(std::string_view text);

}  // namespace stampwright::platform
