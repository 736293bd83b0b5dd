#pragma once

#include <string>
#include <string_view>

namespace stampwright {

// The text after the last dot of path when that dot comes after the last "/"; otherwise empty.
// The dot itself is not part of the result.
std::string FileExtOf(std::string_view path);

// text unchanged if it ends in "/", otherwise with "/" appended; an empty text gives "/".
std::string WithTrailingSeparator(std::string_view text);

// text less its last character if that is "/", otherwise unchanged.
std::string WithoutTrailingSeparator(std::string_view text);

// The folder part of path: everything before its last "/", "/" for an item of the root folder,
// and empty when path holds no "/".
std::string FolderOf(std::string_view path);

}  // namespace stampwright
