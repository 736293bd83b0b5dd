#pragma once

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace stampwright {

// The paths that are not in the list yet, at any depth, each once and in the order given. A path
// is compared without a trailing "/" (the root folder "/" stays as it is), byte for byte, with
// the full paths of the entries.
std::vector<std::string> PathsNotListed(const Catalogue& catalogue,
                                        const std::vector<std::string>& paths);

}  // namespace stampwright
