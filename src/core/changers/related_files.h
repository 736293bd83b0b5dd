#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/platform/file_system.h"

namespace stampwright {

// The item that the related-files search chose for one checked entry: the last same-named item
// in search order.
struct RelatedMatch {
  CatalogueNode* target = nullptr;
  std::string name;      // the found item's name, as listed
  std::string fullPath;  // the searched folder's path, then the item's path below it
  platform::ItemTimes times;
};

// How the related-files search pairs a checked entry with an item of the other folder tree.
enum class RelatedMatchRule : std::uint8_t {
  Name,  // an item of the same name anywhere below the folder; the last one found
  Path,  // the item at the entry's path below its top folder in the list, below the folder
};

// What a related-files search found.
struct RelatedSearch {
  std::vector<RelatedMatch> matches;  // one per checked entry that an item matches
  // With the name rule: the names that were found more than once below the folder (their
  // entries took the last one found), and the checked entries that got nothing because an
  // earlier checked entry of the same name took the match.
  std::size_t namesFoundMoreThanOnce = 0;
  std::size_t entriesSharingAName = 0;
  bool cancelled = false;  // the progress callback asked to stop: nothing is to change
};

// A name with leading and trailing spaces and control characters removed, as names are compared
// by the related-files search.
std::string_view TrimmedName(std::string_view name);

}  // namespace stampwright
