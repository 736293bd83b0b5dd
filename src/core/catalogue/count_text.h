#pragma once

#include <cstddef>
#include <string>

#include "core/catalogue/regional_settings.h"

namespace stampwright {

// How many items long work has handled so far, with the settings' thousands separator:
// "1 item", "12,345 items".
std::string ItemCountText(std::size_t count, const RegionalSettings& settings);

}  // namespace stampwright
