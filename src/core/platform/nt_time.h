#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/platform/file_instant.h"

namespace stampwright::platform {

// NT time: the count of 100-nanosecond ticks since 1601-01-01 00:00:00 UTC, as NTFS and SMB keep
// creation times. Stored as 8 bytes; a value with the top bit set reads as a negative count (a
// time before 1601), which is how the bytes are taken here.
inline constexpr std::int64_t kNtTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kNanosecondsPerNtTick = 100;
// Seconds from 1601-01-01 to 1970-01-01, both UTC.
inline constexpr std::int64_t kNtEpochToUnixEpochSeconds = 11'644'473'600;

// The instant of an NT time. Every 64-bit count has one (years -27627 to 30828).
FileInstant InstantFromNtTime(std::int64_t ticks);

// The NT time of an instant, its nanoseconds taken down to the 100 ns tick that holds them (the
// earlier tick, before 1601 too), as NTFS keeps them. nullopt for an instant beyond what 64 bits
// of ticks can count.
std::optional<std::int64_t> NtTimeFromInstant(const FileInstant& instant);

// The 8 bytes of an NT time, least significant first, and back.
using NtTimeBytes = std::array<unsigned char, 8>;
NtTimeBytes LittleEndianBytesOf(std::int64_t ticks);
std::int64_t NtTimeFromLittleEndian(const NtTimeBytes& bytes);

}  // namespace stampwright::platform
