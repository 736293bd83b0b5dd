// Dates in file names: the user's pattern and any file name are outside input. The input is a
// pattern, a line end, then a name (no line end: no pattern of the user's, all of it the name).

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/changers/file_name_date.h"

using namespace stampwright;

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

void Put(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  out += digits;
}

// The text the pattern makes of a date and time: fields zero-padded, every other character as
// it stands.
std::string Written(std::string_view pattern, const platform::StatedTime& t) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    switch (pattern[++i]) {
      case 'Y':
        Put(out, t.year, 4);
        break;
      case 'm':
        Put(out, t.month, 2);
        break;
      case 'd':
        Put(out, t.day, 2);
        break;
      case 'H':
        Put(out, t.hour, 2);
        break;
      case 'M':
        Put(out, t.minute, 2);
        break;
      case 'S':
        Put(out, t.second, 2);
        break;
      default:
        out += '%';
        break;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  const std::string_view name =
      lineEnd == std::string_view::npos ? input : input.substr(lineEnd + 1);

  std::optional<FileNameDatePattern> pattern;
  if (lineEnd != std::string_view::npos) {
    try {
      pattern.emplace(input.substr(0, lineEnd));
    } catch (const std::invalid_argument&) {
    }
  }

  // Whatever the name, a date found is a real one, and the user's pattern comes first.
  const std::optional<platform::StatedTime> found =
      FindDateInFileName(name, pattern ? &*pattern : nullptr);
  if (found) Require(platform::IsValid(*found) && !found->offsetSeconds);
  if (!pattern) return 0;
  const std::optional<platform::StatedTime> byUser = pattern->FindIn(name);
  if (byUser) Require(found == byUser);

  // A date the pattern finds, written back by the pattern, reads as the same date (to the second).
  if (byUser) {
    platform::StatedTime whole = *byUser;
    whole.nanoseconds = 0;
    Require(pattern->FindIn(Written(pattern->Text(), whole)) == whole);
  }
  return 0;
}
