#pragma once

#include <cstddef>
#include <string>

#include "core/catalogue/regional_settings.h"

namespace stampwright {

// How many items long work has handled so far, with the settings' thousands separator:
// "1 item", "12,345 items".
std::string ItemCountText(std::size_t count, const RegionalSettings& settings);

// A count with the settings' thousands separator: "12,345".
std::string GroupedNumber(std::size_t count, const RegionalSettings& settings);

// What the status bar says of the list: "12,345 entries, 12,000 checked, 3 previews pending".
std::string ListCountsText(std::size_t entries, std::size_t checked, std::size_t pending,
                           const RegionalSettings& settings);

}  // namespace stampwright
