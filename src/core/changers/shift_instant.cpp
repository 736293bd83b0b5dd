#include "core/changers/shift_instant.h"

#include <algorithm>
#include <cstdint>

#include "core/changers/calendar_shift.h"

namespace stampwright {
namespace {

// Far outside the years 1 to 9999 in any unit, as the calendar step has it: an amount beyond it
// can only give a result out of range, and every sum below stays far from the limits of 64 bits.
constexpr std::int64_t kHopeless = std::int64_t{1} << 40;

// Offsets stay well below a day; beyond this margin a time is surely outside the calendar.
constexpr std::int64_t kMargin = 2 * 86400;

}  // namespace

std::optional<ShiftedInstant> ShiftInstant(FileInstant base, const ShiftAmounts& amounts,
                                           platform::LocalTimeZone& zone) {
  for (const std::int64_t n : amounts.n)
    if (n > kHopeless || n < -kHopeless) return std::nullopt;

  ShiftedInstant result;
  result.instant = base;
  result.instant.seconds +=
      amounts[Piece::Seconds] + amounts[Piece::Minutes] * 60 + amounts[Piece::Hours] * 3600;
  const std::int64_t elapsed = result.instant.seconds;

  if (amounts[Piece::Days] != 0 || amounts[Piece::Months] != 0 || amounts[Piece::Years] != 0) {
    // The local time of the elapsed result; far outside the calendar, with the offset at its edge
    // (the date may still come back inside it).
    const std::int64_t offset =
        zone.OffsetAt(std::clamp(elapsed, kFirstWallSecond, kLastWallSecond));
    const std::optional<std::int64_t> wall = ShiftWallDate(elapsed + offset, amounts);
    if (!wall) return std::nullopt;
    const platform::LocalTimeZone::WallTimeReading reading = zone.ReadWallTime(*wall);
    result.instant.seconds = reading.first;
    if (reading.Repeated() && *wall - offset == reading.second)
      result.instant.seconds = reading.second;
    if (reading.skipped) result.skippedLocalTime = LocalDateTimeOf(*wall);
  }

  const std::int64_t t = result.instant.seconds;
  if (t < kFirstWallSecond - kMargin || t > kLastWallSecond + kMargin) return std::nullopt;
  const std::int64_t wall = zone.ToWallSeconds(t);
  if (wall < kFirstWallSecond || wall > kLastWallSecond) return std::nullopt;
  return result;
}

}  // namespace stampwright
