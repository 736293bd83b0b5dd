#pragma once

#include "core/catalogue/catalogue.h"
#include "core/catalogue/time_kind.h"

namespace stampwright {

// Copies among each checked entry's own current times: the preview of every kind taking part
// becomes the current time of its source kind, its exact instant (nanoseconds included) and its
// text. Sources are always current times, which no preview write changes, so choosing Create
// from Access and Access from Create swaps them. A kind whose source time the entry does not have
// (an empty text) keeps its preview.
void CopyFromOtherDate(Catalogue& catalogue, const PerKind<bool>& take,
                       const PerKind<TimeKind>& source);

}  // namespace stampwright
