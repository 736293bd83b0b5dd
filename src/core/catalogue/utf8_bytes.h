#pragma once

#include <cstddef>
#include <string_view>

namespace stampwright {

// Length (1 to 4) of the well-formed UTF-8 sequence that starts at text[pos], or 0 when the byte
// there does not start one (a stray continuation byte, an overlong form, a surrogate, a code point
// above U+10FFFF or a sequence cut short). Paths are byte strings, so every writer that must
// produce valid UTF-8 asks this before passing bytes through.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t pos);

// Number of characters a terminal shows for text: one per well-formed sequence and one per byte
// that is not part of one.
std::size_t Utf8DisplayWidth(std::string_view text);

}  // namespace stampwright
