/*
 * Checks that Utf8SequenceAt returns the byte length of a well-formed UTF-8 sequence at an offset
 * and 0 for anything malformed, and that Utf8DisplayWidth counts characters.
 */
#include "core/catalogue/utf8_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace stampwright {
namespace {

TEST(Utf8SequenceAt, AcceptsWellFormedSequencesOnly) {
  struct Case {
    std::string bytes;
    std::size_t length;
  };
  const Case cases[] = {
      {"a", 1},
      {"\xc3\xa9", 2},
      {"\xe2\x82\xac", 3},
      {"\xf0\x9f\x98\x80", 4},
      {"\xf4\x8f\xbf\xbf", 4},  // U+10FFFF
      {"\x80", 0},              // stray continuation byte
      {"\xc0\xaf", 0},          // overlong "/"
      {"\xe0\x80\xaf", 0},      // overlong
      {"\xed\xa0\x80", 0},      // surrogate
      {"\xf4\x90\x80\x80", 0},  // above U+10FFFF
      {"\xf5\x80\x80\x80", 0},
      {"\xc3", 0},  // cut short
      {"\xe2\x82", 0},
      {"\xc3(", 0},
      {"\xff", 0},
  };
  // Each case is read at offset 0.
  for (const Case& c : cases) EXPECT_EQ(Utf8SequenceAt(c.bytes, 0), c.length) << c.bytes;
  // Two two-byte é, one t and the invalid 0xff byte give a width of 4.
  EXPECT_EQ(Utf8DisplayWidth("\xc3\xa9t\xc3\xa9\xff"), 4u);
}

}  // namespace
}  // namespace stampwright
