#pragma once

#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/time_kind.h"

namespace stampwright {

// Fixed times: each checked entry's preview of every kind taking part becomes that kind's text,
// and the entry is marked for writing; all in walk order inside one update bracket.
void SimpleChange(Catalogue& catalogue, const PerKind<bool>& take,
                  const PerKind<std::string>& texts);

}  // namespace stampwright
