#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace stampwright {

// The small readers every parser of the program shares.

constexpr bool IsSpace(char c) { return c == ' '; }
// A space, a tab, a line end or any other control character.
constexpr bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// text without the characters at its start and end for which drop is true.
template <typename Drop>
constexpr std::string_view Trim(std::string_view text, Drop drop) {
  while (!text.empty() && drop(text.front())) text.remove_prefix(1);
  while (!text.empty() && drop(text.back())) text.remove_suffix(1);
  return text;
}

// Exactly width decimal digits at text[pos] (width at most 9), moving pos past them; nullopt,
// with pos unmoved, when there are fewer.
constexpr std::optional<int> ReadFixedDigits(std::string_view text, std::size_t& pos,
                                             std::size_t width) {
  if (pos > text.size() || text.size() - pos < width) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  pos += width;
  return value;
}

}  // namespace stampwright
