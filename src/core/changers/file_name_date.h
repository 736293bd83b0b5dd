#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/stated_time.h"

namespace stampwright {

// A pattern for a date written in a file name. Characters stand for themselves (letters in
// either case) and six fields stand for digits: %Y a year of four digits, %m a month, %d a day,
// %H an hour (00-23), %M a minute, %S a second, each of two; %% stands for one "%". The pattern
// needs %Y, %m and %d; a missing %H, %M or %S reads as 0. When it ends in %S, digits right after
// the second are its fraction ("..._235959123" is 23:59:59.123).
//
// The pattern is looked for anywhere in the name, and a match is not part of a longer number:
// a field at its start or end has no digit beside it in the name.
class FileNameDatePattern {
 public:
  // Throws std::invalid_argument, with a message that names the fault, for a pattern that
  // cannot be used: an unknown field, a field twice, a lone "%" at the end, a missing %Y, %m
  // or %d.
  explicit FileNameDatePattern(std::string_view pattern);

  // The date of the first place in name where the pattern matches with a real date and time.
  std::optional<platform::StatedTime> FindIn(std::string_view name) const;

  const std::string& Text() const { return text_; }

 private:
  struct Piece {
    char field = 0;      // 'Y', 'm', 'd', 'H', 'M' or 'S'; 0 for a literal character
    char character = 0;  // the literal character
  };
  std::optional<platform::StatedTime> MatchAt(std::string_view name, std::size_t start) const;

  std::string text_;
  std::vector<Piece> pieces_;
};

// The patterns of names that cameras, phones and programs give their files, most precise first:
// IMG_20190814_103107.jpg, VID_20190814_103107.mp4, PXL_20231231_235959123.jpg,
// Screenshot_20240105-101112.png, Screenshot from 2024-01-05 10-11-12.png,
// 2019-08-14 10.31.07.jpg, 2019-08-14_10-31-07.jpg, and names with a date alone
// (IMG-20190814-WA0001.jpg, 2019-08-14.pdf), which read as midnight.
const std::vector<FileNameDatePattern>& BuiltInFileNamePatterns();

// The date that a file name states: by the user's pattern if one is given and it matches, else
// by the first built-in pattern that matches. The name is the last part of a path.
std::optional<platform::StatedTime> FindDateInFileName(std::string_view name,
                                                       const FileNameDatePattern* userPattern);

}  // namespace stampwright
