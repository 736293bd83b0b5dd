// Time text conversions as adding and applying make them: three file times to text per file when
// a folder is read, two texts to file times per file when changes are applied. Printed beside
// the C library's own conversions (localtime_r + snprintf, mktime) measured in the same run.
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/catalogue/calendar.h"
#include "core/catalogue/time_text.h"
#include "core/platform/time_zone.h"

namespace {

using Clock = std::chrono::steady_clock;
using stampwright::FileInstant;

double NanosecondsPer(Clock::duration d, std::size_t n) {
  return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(n);
}

// Reference: what a plain program does, the C library's conversions and a printf.
std::string LibcText(std::int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  tm f{};
  localtime_r(&t, &f);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d/%d/%04d %d:%02d:%02d %s", f.tm_mon + 1, f.tm_mday,
                f.tm_year + 1900, (f.tm_hour + 11) % 12 + 1, f.tm_min, f.tm_sec,
                f.tm_hour < 12 ? "AM" : "PM");
  return buffer;
}

std::int64_t LibcSeconds(const stampwright::LocalDateTime& l) {
  tm f{};
  f.tm_year = l.year - 1900;
  f.tm_mon = l.month - 1;
  f.tm_mday = l.day;
  f.tm_hour = l.hour;
  f.tm_min = l.minute;
  f.tm_sec = l.second;
  f.tm_isdst = -1;
  return mktime(&f);
}

void Run(const char* label, const std::vector<std::int64_t>& instants) {
  const stampwright::RegionalSettings us = stampwright::RegionalSettings::EnglishUnitedStates();
  const std::size_t n = instants.size();
  std::size_t sink = 0;

  auto start = Clock::now();
  for (const std::int64_t s : instants) sink += LibcText(s).size();
  const double libcText = NanosecondsPer(Clock::now() - start, n);

  start = Clock::now();
  stampwright::platform::LocalTimeZone zone;
  std::vector<std::string> texts;
  texts.reserve(n);
  for (const std::int64_t s : instants)
    texts.push_back(stampwright::FileTimeToText(FileInstant{s, 0}, us, zone));
  const double ownText = NanosecondsPer(Clock::now() - start, n);

  std::vector<stampwright::LocalDateTime> locals;
  locals.reserve(n);
  for (const std::string& t : texts) locals.push_back(stampwright::ParseTimeText(t, us, 2026));
  start = Clock::now();
  for (const auto& l : locals) sink += static_cast<std::size_t>(LibcSeconds(l));
  const double libcBack = NanosecondsPer(Clock::now() - start, n);

  start = Clock::now();
  stampwright::platform::LocalTimeZone zone2;
  for (const std::string& t : texts)
    sink += static_cast<std::size_t>(stampwright::TextToFileTime(t, us, zone2).seconds);
  const double ownBack = NanosecondsPer(Clock::now() - start, n);

  std::printf(
      "%-34s to text %7.1f ns (localtime_r+snprintf %7.1f)   to file time %7.1f ns "
      "(mktime alone %7.1f)\n",
      label, ownText, libcText, ownBack, libcBack);
  if (sink == 42) std::puts("");
}

}  // namespace

int main() {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  constexpr std::size_t kTimes = 300'000;  // three times of 100,000 files
  std::mt19937_64 random(2024);
  const std::int64_t now = 1'780'000'000;

  std::vector<std::int64_t> sameDays, tenYears, allYears;
  for (std::size_t i = 0; i < kTimes; ++i) {
    // A checkout or a copied folder: a handful of days.
    sameDays.push_back(now - static_cast<std::int64_t>(random() % 5) * 86400 -
                       static_cast<std::int64_t>(random() % 86400));
    tenYears.push_back(now - static_cast<std::int64_t>(random() % (3650LL * 86400)));
    allYears.push_back(
        stampwright::kFirstWallSecond + 86400 +
        static_cast<std::int64_t>(
            random() % static_cast<std::uint64_t>(stampwright::kLastWallSecond -
                                                  stampwright::kFirstWallSecond - 2 * 86400)));
  }
  std::printf("%zu conversions each way, TZ=Europe/Berlin, per conversion:\n", kTimes);
  Run("times within 5 days", sameDays);
  Run("times spread over 10 years", tenYears);
  Run("times spread over years 1..9999", allYears);
  return 0;
}
