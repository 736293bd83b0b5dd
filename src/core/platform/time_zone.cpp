#include "core/platform/time_zone.h"

#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

namespace stampwright::platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// The offset the C library gives for one instant. localtime_r does not re-read TZ; the zone's
// constructor does that once through tzset.
std::int64_t LibcOffsetAt(std::int64_t utcSeconds) {
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm fields{};
  if (localtime_r(&t, &fields) == nullptr)
    throw std::range_error("time " + std::to_string(utcSeconds) +
                           " cannot be converted to local time");
  return fields.tm_gmtoff;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

LocalTimeZone::LocalTimeZone() { tzset(); }

std::int64_t LocalTimeZone::OffsetAt(std::int64_t utcSeconds) {
  const std::int64_t day = FloorDiv(utcSeconds, kSecondsPerDay);
  // Days beyond what a slot can name (far outside the years 1 to 9999) are not remembered.
  if (day <= std::numeric_limits<std::int32_t>::min() ||
      day > std::numeric_limits<std::int32_t>::max())
    return LibcOffsetAt(utcSeconds);
  if (days_.empty()) days_.resize(kSlots);
  DaySlot& slot = days_[static_cast<std::size_t>(day) % kSlots];
  if (slot.day != day) {
    // A day seen for the first time is only noted: times scattered over many days cost no more
    // than asking the C library once each.
    slot.day = static_cast<std::int32_t>(day);
    slot.state = DaySlot::kSeen;
    return LibcOffsetAt(utcSeconds);
  }
  if (slot.state == DaySlot::kSeen) {
    const std::int64_t start = day * kSecondsPerDay;
    const std::int64_t offset = LibcOffsetAt(start);
    slot.offsetAtStart = static_cast<std::int32_t>(offset);
    slot.state =
        LibcOffsetAt(start + kSecondsPerDay - 1) == offset ? DaySlot::kUniform : DaySlot::kChanging;
  }
  return slot.state == DaySlot::kUniform ? slot.offsetAtStart : LibcOffsetAt(utcSeconds);
}

LocalTimeZone::WallTimeReading LocalTimeZone::ReadWallTime(std::int64_t wallSeconds) {
  // Offsets never reach a day, so the instant lies within a day of the wall-clock count; the
  // offsets in force a day before and a day after are the candidates.
  const std::int64_t before = OffsetAt(wallSeconds - kSecondsPerDay);
  const std::int64_t after = OffsetAt(wallSeconds + kSecondsPerDay);
  WallTimeReading reading;
  if (before == after && OffsetAt(wallSeconds - before) == before) {
    reading.first = reading.second = wallSeconds - before;
    return reading;
  }

  // An instant t reads as the wall-clock time when the offset in force at t is wall - t.
  bool found = false;
  for (const std::int64_t offset :
       {before, after, OffsetAt(wallSeconds - before), OffsetAt(wallSeconds - after)}) {
    const std::int64_t t = wallSeconds - offset;
    if (OffsetAt(t) != offset) continue;
    if (!found) {
      reading.first = reading.second = t;
      found = true;
    } else if (t < reading.first) {
      reading.first = t;
    } else if (t > reading.second) {
      reading.second = t;
    }
  }
  if (!found) {  // in the skipped hour
    reading.first = reading.second = wallSeconds - before;
    reading.skipped = true;
  }
  return reading;
}

FileInstant NowInstant() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return FileInstant{static_cast<std::int64_t>(now.tv_sec),
                     static_cast<std::uint32_t>(now.tv_nsec)};
}

std::int64_t LocalTimeZone::NowWallSeconds() {
  return ToWallSeconds(static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace stampwright::platform
