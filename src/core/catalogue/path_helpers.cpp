/*
 * Small path helpers that treat "/" as the only separator and return new strings.
 */
#include "core/catalogue/path_helpers.h"

namespace stampwright {

std::string FileExtOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::size_t slash = path.rfind('/');
  // A dot inside a folder name gives no extension: "a.b/c" gives empty, "a/b.txt" gives "txt".
  if (slash != std::string_view::npos && slash > dot) return {};
  return std::string(path.substr(dot + 1));
}

std::string WithTrailingSeparator(std::string_view text) {
  std::string result(text);
  if (result.empty() || result.back() != '/') result.push_back('/');
  return result;
}

std::string WithoutTrailingSeparator(std::string_view text) {
  // Removes one slash only: "a//" gives "a/", and "/" gives empty.
  if (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return std::string(text);
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  // "/x" gives "/", "a/b" gives "a".
  return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

}  // namespace stampwright
