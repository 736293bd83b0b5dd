#pragma once

#include <cstddef>
#include <string>

#include "core/catalogue/calendar.h"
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
// kind shifted by the kind's pieces, forward when plus, back otherwise, as an exact instant
// (ShiftInstant, changers/shift_instant.h: hours, minutes and seconds are elapsed time; days,
// months and years keep the local time of day) with its time text; fractions of a second stay.
// A current time known as text alone is read as local time. An entry without a time of a kind
// (an empty text) keeps its preview of that kind. Every amount and every result is checked
// before anything changes: PieceAmountError (a bad amount, naming the kind and the field),
// ShiftRangeError (a result outside the years 1 to 9999) and TimeTextError (a current time that
// cannot be read) leave the catalogue as it was. Changes happen inside one update bracket.
// Returns what to tell the user: that a result landed on a local time the clocks skipped and was
// moved forward by the gap (the first such time and how many more); empty when nothing.
std::string PieceChange(Catalogue& catalogue, const RegionalSettings& settings,
                        const PerKind<bool>& take, const PerKind<KindShift>& shifts);

// The shifted times that landed on a local time the clocks skipped: the first of them, told, and
// how many in all.
struct SkippedTimes {
  std::string first;
  std::size_t count = 0;

  void Add(TimeKind kind, const std::string& path, const LocalDateTime& skipped,
           const std::string& taken, const RegionalSettings& settings);
  // Those of a later part of the same list.
  void Merge(const SkippedTimes& later);
  // PieceChange's note.
  std::string Text() const;
};

// PieceChange, telling the skipped times as they are, for a list changed part by part.
SkippedTimes ShiftPreviews(Catalogue& catalogue, const RegionalSettings& settings,
                           const PerKind<bool>& take, const PerKind<KindShift>& shifts);

}  // namespace stampwright
