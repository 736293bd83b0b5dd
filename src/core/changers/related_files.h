#pragma once

#include <cstddef>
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

// A name with leading and trailing spaces and control characters removed, as names are compared
// by the related-files search.
std::string_view TrimmedName(std::string_view name);

}  // namespace stampwright
