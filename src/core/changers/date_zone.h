#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/file_instant.h"
#include "core/platform/stated_time.h"
#include "core/platform/time_zone.h"

namespace stampwright {

// The zone in which a date that names no zone of its own is read: this machine's zone, by its
// rules at that date, or a fixed offset from UTC (a camera's clock keeps one offset all year).
struct DateZone {
  std::optional<std::int32_t> offsetSeconds;  // nullopt: this machine's zone

  friend bool operator==(const DateZone&, const DateZone&) = default;
};

// Reads "local" (this machine's zone), "UTC" or "Z", or an offset "+02:00", "-0530", "+2",
// also with "UTC" before it ("UTC+02:00"). Throws std::invalid_argument with a message for
// anything else, or for an offset beyond 18 hours.
DateZone ParseDateZone(std::string_view text);

// The text ParseDateZone reads back: "local", "UTC", "UTC+02:00".
std::string DateZoneText(const DateZone& zone);

// The instant a stated time names: by its own offset where it has one, else in the zone.
// nullopt when the time lies outside what the program can show (a day within the years 1 to
// 9999 either way). The machine's zone is asked through `local`, which the caller keeps per
// thread.
std::optional<FileInstant> InstantOf(const platform::StatedTime& time, const DateZone& zone,
                                     platform::LocalTimeZone& local);

}  // namespace stampwright
