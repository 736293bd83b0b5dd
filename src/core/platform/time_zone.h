#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/platform/file_instant.h"

namespace stampwright::platform {

// The present moment, to the nanosecond (the system clock).
FileInstant NowInstant();

// The local time zone of this process (TZ, else the system's zone), converting between UTC and
// local wall-clock time with the zone's rules in force at the date converted.
//
// Times are counts of seconds since 1970-01-01 00:00:00: UTC seconds for instants, wall-clock
// seconds for local calendar fields (see WallSecondsOf in catalogue/calendar.h).
//
// A zone remembers, per UTC day, the offsets it has looked up, so that converting many times of
// the same days costs next to nothing. It assumes that a zone changes its offset at most once
// within one UTC day, which holds for every zone in use. One object per thread: it is not safe to
// share one between threads.
class LocalTimeZone {
 public:
  // Takes up the zone in force now (reads TZ again, as tzset does).
  LocalTimeZone();

  // Offset from UTC, in seconds, in force at the instant.
  std::int64_t OffsetAt(std::int64_t utcSeconds);

  std::int64_t ToWallSeconds(std::int64_t utcSeconds) { return utcSeconds + OffsetAt(utcSeconds); }

  // What a local wall-clock time names: one instant, two (the hour that repeats when clocks go
  // back) or none (the hour skipped when clocks go forward).
  struct WallTimeReading {
    std::int64_t first = 0;   // the instant, or the first of two; in a gap, see ToUtcSeconds
    std::int64_t second = 0;  // the second of two; equal to first otherwise
    bool skipped = false;     // the time never occurs
    bool Repeated() const { return second != first; }
  };
  WallTimeReading ReadWallTime(std::int64_t wallSeconds);

  // The instant of a local wall-clock time.
  // - A time that occurs twice (the hour that repeats when clocks go back) gives its first
  //   occurrence.
  // - A time that never occurs (the hour skipped when clocks go forward) is read with the offset
  //   in force before the change, so it lands as far past the change as it lies past the start
  //   of the gap: 02:30 on a night whose clocks go from 02:00 to 03:00 gives 03:30 summer time.
  std::int64_t ToUtcSeconds(std::int64_t wallSeconds) { return ReadWallTime(wallSeconds).first; }

  // The local wall-clock seconds of the present moment.
  std::int64_t NowWallSeconds();

 private:
  // What the zone says about one UTC day: the offset at its start and whether it stays so all
  // day. Consecutive days fall into distinct slots, so about eleven years of days are held.
  struct DaySlot {
    static constexpr std::int8_t kSeen = 0;      // met once, nothing looked up yet
    static constexpr std::int8_t kUniform = 1;   // the offset is offsetAtStart all day
    static constexpr std::int8_t kChanging = 2;  // the offset changes during the day
    std::int32_t day = std::numeric_limits<std::int32_t>::min();  // min: empty
    std::int32_t offsetAtStart : 24 = 0;                          // offsets stay within +-26 hours
    std::int32_t state : 8 = kSeen;
  };
  static constexpr std::size_t kSlots = 4096;

  std::vector<DaySlot> days_;  // allocated on first use
};

}  // namespace stampwright::platform
