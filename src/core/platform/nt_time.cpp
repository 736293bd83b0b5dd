#include "core/platform/nt_time.h"

namespace stampwright::platform {

FileInstant InstantFromNtTime(std::int64_t ticks) {
  // Floor division, so that a time before 1601 keeps positive nanoseconds within its second.
  std::int64_t wholeSeconds = ticks / kNtTicksPerSecond;
  std::int64_t restTicks = ticks % kNtTicksPerSecond;
  if (restTicks < 0) {
    restTicks += kNtTicksPerSecond;
    --wholeSeconds;
  }
  return FileInstant{wholeSeconds - kNtEpochToUnixEpochSeconds,
                     static_cast<std::uint32_t>(restTicks * kNanosecondsPerNtTick)};
}

std::optional<std::int64_t> NtTimeFromInstant(const FileInstant& instant) {
  std::int64_t seconds = 0;
  if (__builtin_add_overflow(instant.seconds, kNtEpochToUnixEpochSeconds, &seconds))
    return std::nullopt;
  std::int64_t subTicks = static_cast<std::int64_t>(instant.nanoseconds) / kNanosecondsPerNtTick;
  if (seconds < 0 && subTicks > 0) {
    // Counted from the next second down, so that the earliest counts do not overflow on the way.
    ++seconds;
    subTicks -= kNtTicksPerSecond;
  }
  std::int64_t ticks = 0;
  if (__builtin_mul_overflow(seconds, kNtTicksPerSecond, &ticks) ||
      __builtin_add_overflow(ticks, subTicks, &ticks))
    return std::nullopt;
  return ticks;
}

NtTimeBytes LittleEndianBytesOf(std::int64_t ticks) {
  const auto value = static_cast<std::uint64_t>(ticks);
  NtTimeBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFFu);
  return bytes;
}

std::int64_t NtTimeFromLittleEndian(const NtTimeBytes& bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
  return static_cast<std::int64_t>(value);
}

}  // namespace stampwright::platform
