#pragma once

#include "core/catalogue/catalogue.h"

namespace stampwright {

// "Check All": every entry at every depth, collapsed folders included, becomes checked or
// unchecked, in one update. An empty list hears nothing.
void CheckAll(Catalogue& catalogue, bool checked);

}  // namespace stampwright
