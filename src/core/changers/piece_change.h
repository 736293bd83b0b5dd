#pragma once

#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_kind.h"

namespace stampwright {

// What a shift of one kind is asked for: the pieces text ("Years,Months,Days,Hours,Minutes,
// Seconds") and its direction.
struct KindShift {
  bool plus = true;
  std::string pieces = "0,0,0,0,0,0";
  friend bool operator==(const KindShift&, const KindShift&) = default;
};

// Shifts: each checked entry's preview of every kind taking part becomes its current time of that
// kind shifted by the kind's pieces, forward when plus, back otherwise. An entry without a time of
// a kind (an empty text) keeps its preview of that kind. Every amount and every result is checked
// before anything changes: PieceAmountError (a bad amount, naming the kind and the field),
// ShiftRangeError (a result outside the years 1 to 9999) and TimeTextError (a current time that
// cannot be read) leave the catalogue as it was. Changes happen inside one update bracket.
void PieceChange(Catalogue& catalogue, const RegionalSettings& settings, const PerKind<bool>& take,
                 const PerKind<KindShift>& shifts);

}  // namespace stampwright
