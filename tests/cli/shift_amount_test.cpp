/*
 * Runs ParseShift over accepted texts, which must give the expected direction and six amounts, and
 * over rejected texts, which must throw UsageError with a given fragment of reason in its message.
 */
#include "cli/shift_amount.h"

#include <gtest/gtest.h>

#include "cli/usage_error.h"

namespace stampwright::cli {
namespace {

TEST(ParseShift, MapsUnitsOntoTheSixPiecesAndTheSignOntoTheDirection) {
  struct Case {
    const char* text;
    bool plus;
    const char* pieces;
  };
  // Pieces are compared as comma-joined text in the order year, month, day, hour, minute, second,
  // as the last full case shows; for example "-90min" gives plus false and 90 in the fifth place.
  const Case cases[] = {
      {"+1y2mo3d", true, "1,2,3,0,0,0"},
      {"-90min", false, "0,0,0,0,90,0"},
      {"+1h30m15s", true, "0,0,0,1,30,15"},
      {"15s1h", true, "0,0,0,1,0,15"},  // any order, no sign: forward
      {"-0d", false, "0,0,0,0,0,0"},
      {"+007d", true, "0,0,7,0,0,0"},  // leading zeros dropped
      {"+2y11mo31d23h59m59s", true, "2,11,31,23,59,59"},
      {"+100000d", true, "0,0,100000,0,0,0"},  // amounts beyond the dialog's two digits
  };
  for (const Case& c : cases) {
    // One test body runs every case, so the trace tags each failure with the text that caused it.
    SCOPED_TRACE(c.text);
    const KindShift s = ParseShift(c.text);
    EXPECT_EQ(s.plus, c.plus);
    EXPECT_EQ(s.pieces, c.pieces);
  }
}

TEST(ParseShift, RejectsWhatIsNotAShiftWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "no amount"},
      {"+", "no amount"},
      {"+5", "has no unit"},
      {"+1w", "unknown unit 'w'"},
      {"+1h2h", "given twice"},
      {"+1m2min", "given twice"},  // both are minutes
      {"+-1d", "expected a number"},
      {"+1d ", "expected a number"},
      {"+1234567890s", "too large"},
      {"1.5h", "no unit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseShift(c.text);
      // This line is reached only when ParseShift returns, so an accepted text fails its case.
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      // The reason is matched as a substring of the message, so "no unit" for "1.5h" holds
      // whatever words surround it.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace stampwright::cli
