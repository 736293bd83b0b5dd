#include "core/platform/nt_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace stampwright::platform {
namespace {

// Ticks of 1970-01-01 00:00:00 UTC.
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

// Each instant and its NT time, both ways: the two epochs, the first and last moments of the
// years the program shows, a time before 1601 (negative ticks, floor division) and one second
// before 1970 (negative seconds, positive nanoseconds).
TEST(NtTime, ConvertsBothWaysAtTheEdges) {
  struct Case {
    const char* what;
    FileInstant instant;
    std::int64_t ticks;
  };
  const std::vector<Case> cases = {
      {"1601-01-01", {-11'644'473'600, 0}, 0},
      {"first tick after 1601", {-11'644'473'600, 100}, 1},
      {"last tick before 1601", {-11'644'473'601, 999'999'900}, -1},
      {"1970-01-01", {0, 0}, kUnixEpochTicks},
      {"last tick before 1970", {-1, 999'999'900}, kUnixEpochTicks - 1},
      {"2026-06-15 12:34:56.1234567",
       {1'781'526'896, 123'456'700},
       kUnixEpochTicks + 17'815'268'961'234'567},
      {"0001-01-01", {-62'135'596'800, 0}, -504'911'232'000'000'000},
      {"9999-12-31 23:59:59.9999999", {253'402'300'799, 999'999'900}, 2'650'467'743'999'999'999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InstantFromNtTime(c.ticks), c.instant);
    EXPECT_EQ(NtTimeFromInstant(c.instant), c.ticks);
  }
}

// Nanoseconds below a tick are taken down to the tick that holds them, before 1970 and 1601 as
// after; no instant is ever moved to a later tick.
TEST(NtTime, TakesNanosecondsDownToTheirTick) {
  struct Case {
    FileInstant instant;
    std::int64_t ticks;
  };
  const std::vector<Case> cases = {
      {{0, 1}, kUnixEpochTicks},
      {{0, 99}, kUnixEpochTicks},
      {{0, 199}, kUnixEpochTicks + 1},
      {{0, 999'999'999}, kUnixEpochTicks + 9'999'999},
      {{-1, 999'999'999}, kUnixEpochTicks - 1},
      {{-11'644'473'601, 999'999'950}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instant.seconds);
    SCOPED_TRACE(c.instant.nanoseconds);
    EXPECT_EQ(NtTimeFromInstant(c.instant), c.ticks);
    const FileInstant back = InstantFromNtTime(c.ticks);
    EXPECT_LE(back, c.instant);
    EXPECT_EQ(back.seconds, c.instant.seconds);
    EXPECT_EQ(back.nanoseconds, c.instant.nanoseconds / 100 * 100);
  }
}

// Every 64-bit count has an instant, and the instants beyond what 64 bits of ticks count have no
// NT time rather than a wrapped one.
TEST(NtTime, KnowsTheLimitsOfSixtyFourBits) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (const std::int64_t ticks : {kMax, kMin, kMax - 1, kMin + 1}) {
    SCOPED_TRACE(ticks);
    const FileInstant instant = InstantFromNtTime(ticks);
    EXPECT_LT(instant.nanoseconds, 1'000'000'000u);
    EXPECT_EQ(NtTimeFromInstant(instant), ticks);
  }
  const FileInstant last = InstantFromNtTime(kMax);
  EXPECT_EQ(NtTimeFromInstant({last.seconds + 1, 0}), std::nullopt);
  EXPECT_EQ(NtTimeFromInstant({std::numeric_limits<std::int64_t>::max(), 0}), std::nullopt);
  const FileInstant first = InstantFromNtTime(kMin);
  EXPECT_EQ(NtTimeFromInstant({first.seconds - 1, 999'999'900}), std::nullopt);
  EXPECT_EQ(NtTimeFromInstant({std::numeric_limits<std::int64_t>::min(), 0}), std::nullopt);
}

// The 8 bytes run from the least significant up, and a top bit set reads as a time before 1601.
TEST(NtTime, ReadsAndWritesTheEightBytesLeastSignificantFirst) {
  struct Case {
    std::int64_t ticks;
    NtTimeBytes bytes;
  };
  const std::vector<Case> cases = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0x0123456789ABCDEF, {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}},
      {kUnixEpochTicks, {0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {std::numeric_limits<std::int64_t>::min(), {0, 0, 0, 0, 0, 0, 0, 0x80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    EXPECT_EQ(LittleEndianBytesOf(c.ticks), c.bytes);
    EXPECT_EQ(NtTimeFromLittleEndian(c.bytes), c.ticks);
  }
}

}  // namespace
}  // namespace stampwright::platform
