// Shift amounts: the command line's "+1y2mo3d" form and the dialog's pieces text "1,2,3,0,0,0",
// then applied to dates at both ends of the calendar. The first byte picks the form and the
// settings of the time texts (fuzz_settings.h), the rest is the amount.

#include <array>
#include <cstdint>
#include <string>

#include "cli/shift_amount.h"
#include "cli/usage_error.h"
#include "core/catalogue/time_text.h"
#include "core/changers/calendar_shift.h"
#include "core/changers/shift_amounts.h"
#include "core/changers/shift_time_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_settings.h"

using namespace stampwright;

namespace {

// A fixed year, so time texts that leave out the year read the same on every run, whatever the
// date.
constexpr int kCurrentYear = 2026;

void ShiftSomeDates(const ShiftAmounts& amounts, const RegionalSettings& settings) {
  // The first and last bases sit at the ends of the calendar, so large amounts push past them and
  // the failure paths get exercised; the middle ones start on a leap day and in the small hours.
  static constexpr std::array<LocalDateTime, 4> kBases = {{
      {1, 1, 1, 0, 0, 0},
      {2024, 2, 29, 13, 5, 9},
      {2024, 10, 27, 2, 30, 0},
      {9999, 12, 31, 23, 59, 59},
  }};
  for (const LocalDateTime& base : kBases) {
    const auto shifted = ShiftDateTime(base, amounts);
    if (shifted) fuzz::Require(IsValid(*shifted), "a shift that succeeds gives a valid date");
    // ShiftTimeText must throw ShiftRangeError exactly when ShiftDateTime gives no date. The two
    // checks below hold the text path and the field path to the same outcome in both directions.
    try {
      const std::string text =
          ShiftTimeText(FormatTimeText(base, settings), amounts, settings, kCurrentYear);
      fuzz::Require(shifted.has_value(), "a time text shifts as its fields do");
      fuzz::Require(ParseTimeText(text, settings, kCurrentYear) == *shifted,
                    "the shifted time text reads back to the shifted fields");
    } catch (const ShiftRangeError&) {
      fuzz::Require(!shifted.has_value(), "a time text shifts as its fields do");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [settings, text] = fuzz::TakeSettings(data, size);
  // The top bit of the first byte chooses the form, and TakeSettings reads the same byte for the
  // settings. An empty input always takes the pieces form.
  const bool commandLineForm = size > 0 && (data[0] & 0x80) != 0;

  if (commandLineForm) {
    KindShift shift;
    try {
      shift = cli::ParseShift(text);
    } catch (const cli::UsageError&) {
      return 0;
    }
    ShiftAmounts amounts;
    try {
      amounts = ParsePieces(shift.pieces, shift.plus);
    } catch (const PieceAmountError&) {
      fuzz::Require(false, "a shift the command line accepts is a valid pieces text");
    }
    ShiftSomeDates(amounts, settings);
    return 0;
  }

  // A text that fails to parse ends the input at once, so the minus sign is tried only when the
  // plus parse succeeded.
  for (const bool plus : {true, false}) {
    ShiftAmounts amounts;
    try {
      amounts = ParsePieces(text, plus);
    } catch (const PieceAmountError&) {
      return 0;
    }
    ShiftSomeDates(amounts, settings);
  }
  return 0;
}
