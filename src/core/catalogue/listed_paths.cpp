/*
 * Finds which given paths the catalogue does not list yet. Every entry's full path, minus trailing
 * slashes, goes into one set. Each given path is kept only when its trimmed form is still new,
 * which also drops repeats within the list.
 */
#include "core/catalogue/listed_paths.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace stampwright {

namespace {

std::string_view WithoutTrailingSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::vector<std::string> PathsNotListed(const Catalogue& catalogue,
                                        const std::vector<std::string>& paths) {
  std::unordered_set<std::string> seen;
  // With nothing to look up, the walk over the catalogue is skipped.
  if (!paths.empty()) {
    catalogue.Walk([&](const CatalogueNode& node) {
      seen.emplace(WithoutTrailingSlashes(node.entry.FullPath()));
    });
  }
  std::vector<std::string> fresh;
  for (const std::string& path : paths) {
    // The returned text is the path as given, so "a/" can come back even though "a" was compared.
    if (seen.emplace(WithoutTrailingSlashes(path)).second) fresh.push_back(path);
  }
  return fresh;
}

}  // namespace stampwright
