// The date texts inside photos and videos come from untrusted files. The first byte picks the
// reader (Exif date, Exif offset, Exif sub-seconds, ISO 8601 of videos and XMP), the rest is the
// text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/metadata_date_text.h"

using namespace stampwright::platform;

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

// A stated time as ISO 8601 with nine fraction digits and its offset, if any.
std::string Iso(const StatedTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%09u", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.nanoseconds);
  std::string out = text;
  if (t.offsetSeconds) {
    const std::int32_t o = *t.offsetSeconds;
    const std::int32_t m = o < 0 ? -o : o;
    std::snprintf(text, sizeof text, "%c%02d:%02d", o < 0 ? '-' : '+', m / 3600, m / 60 % 60);
    out += text;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      if (const std::optional<StatedTime> t = ParseExifDateTime(text)) {
        Require(IsValid(*t) && !t->offsetSeconds && t->nanoseconds == 0);
        Require(ParseIsoDateTime(Iso(*t)) == t);
      }
      break;
    case 1:
      if (const std::optional<std::int32_t> o = ParseExifOffset(text))
        Require(*o >= -18 * 3600 && *o <= 18 * 3600 && *o % 60 == 0);
      break;
    case 2:
      Require(ParseExifSubSeconds(text) <= 999'999'999);
      break;
    default:
      // What reads is valid, and reads back the same from its own ISO text.
      if (const std::optional<StatedTime> t = ParseIsoDateTime(text)) {
        Require(IsValid(*t));
        Require(ParseIsoDateTime(Iso(*t)) == t);
      }
      break;
  }
  return 0;
}
