/*
 * Checks ShiftTimeText and ListController::PieceChange. ShiftTimeText parses a time text in the
 * given regional format, moves it by six comma-separated amounts (years, months, days, hours,
 * minutes, seconds, the order the error fields show) forward when plus is true or back when false,
 * and writes the result. PieceChange applies one such shift per time kind (Create, Access, Write)
 * to the checked entries of the World fixture. Successful cases check previews, ChangedKinds and a
 * single observer notice; failing cases check that nothing at all moved.
 */
#include <functional>

#include "changer_fixture.h"
#include "core/catalogue/time_text.h"
#include "core/changers/shift_time_text.h"

namespace stampwright::testing {
namespace {

// Each case shifts its base text and compares the written result; settings defaults to US English,
// so only the German cases name theirs.
TEST(ShiftTimeText, ShiftsATimeTextAndWritesMidnightAsTheDateAlone) {
  struct Case {
    const char* base;
    const char* pieces;
    bool plus;
    const char* expected;
    RegionalSettings settings = RegionalSettings::EnglishUnitedStates();
  };
  // The expectations fit adding the smaller pieces first and clamping the day to the month's end:
  // 1/31/2023 plus 1 month is 2/28/2023, then plus 1 year 2/28/2024, not 2/29. Likewise 1/30/2024
  // plus 1 day is 1/31, then plus 1 month 2/29/2024. A result at exactly midnight is written as
  // the date alone.
  const Case cases[] = {
      // The four worked examples.
      {"1/31/2023 10:00:00 AM", "1,1,0,0,0,0", true, "2/28/2024 10:00:00 AM"},
      {"1/30/2024 8:00:00 AM", "0,1,1,0,0,0", true, "2/29/2024 8:00:00 AM"},
      {"3/31/2024 12:30:00 AM", "0,1,0,0,30,0", false, "2/29/2024"},
      {"3/1/2024", "0,0,0,1,0,0", false, "2/29/2024 11:00:00 PM"},
      {"2/29/2024 12:00:00 PM", "1,0,0,0,0,0", true, "2/28/2025 12:00:00 PM"},
      {"3/1/2024", "0,0,-5,0,0,0", false, "3/6/2024"},
      {"3/1/2024 1:00:00 PM", "0,0,0,99,0,0", true, "3/5/2024 4:00:00 PM"},
      // All amounts zero rewrites the time as a time text.
      {"3/1/2024 12:00:00 AM", "0,0,0,0,0,0", true, "3/1/2024"},
      {"31.01.2023 10:00:00", "1,1,0,0,0,0", true, "28.02.2024 10:00:00",
       RegionalSettings::German()},
      {"01.03.2024 00:00:01", "0,0,0,0,0,1", false, "01.03.2024", RegionalSettings::German()},
  };
  // A negative amount with plus false moves forward: 3/1/2024 minus -5 days is 3/6/2024. Hours
  // past 24 carry into days: 99 hours is 4 days and 3 hours, so 1:00 PM on 3/1 becomes 4:00 PM on
  // 3/5.
  for (const Case& c : cases)
    EXPECT_EQ(ShiftTimeText(c.base, c.pieces, c.plus, c.settings, 2026), c.expected) << c.base;
}

// Each failure has its own type: an impossible or empty base gives TimeTextError, a non-number
// amount PieceAmountError, and a result before year 1 or after 9999 ShiftRangeError.
TEST(ShiftTimeText, FailsOnABadBaseABadAmountOrAResultOutsideTheCalendar) {
  const RegionalSettings us = RegionalSettings::EnglishUnitedStates();
  EXPECT_THROW(ShiftTimeText("2/30/2024", "0,0,0,0,0,0", true, us, 2026), TimeTextError);
  EXPECT_THROW(ShiftTimeText("", "0,0,0,0,0,0", true, us, 2026), TimeTextError);
  EXPECT_THROW(ShiftTimeText("3/1/2024", "0,0,x,0,0,0", true, us, 2026), PieceAmountError);
  // 11:00 PM on the last day of 9999 plus one hour reaches year 10000; the message quotes the base
  // text as given.
  try {
    ShiftTimeText("12/31/9999 11:00:00 PM", "0,0,0,1,0,0", true, us, 2026);
    ADD_FAILURE() << "shifted past 9999";
  } catch (const ShiftRangeError& e) {
    EXPECT_STREQ(e.what(),
                 "shifting '12/31/9999 11:00:00 PM' gives a date outside the years 1 to 9999");
  }
  EXPECT_THROW(ShiftTimeText("1/1/0001", "0,0,1,0,0,0", false, us, 2026), ShiftRangeError);
}

using Op = std::function<void(ListController&)>;

TEST(PieceChange, ShiftsEveryCheckedEntryFromItsCurrentTimes) {
  // Access does not take part, so its unreadable amounts are never checked; Create moves forward
  // one hour and Write back one month.
  const Op createPlusHourWriteMinusMonth = [](ListController& c) {
    c.PieceChange({true, false, true},
                  {KindShift{true, "0,0,0,1,0,0"}, KindShift{true, "not,a,number"},
                   KindShift{false, "0,1,0,0,0,0"}});
  };
  struct Case {
    const char* what;
    std::vector<Op> ops;
    std::vector<std::string> lines;
    std::array<bool, 3> flags;
  };
  // Traced on docs, Create 9:00 AM becomes 10:00 AM and Write 3/5/2020 becomes 2/5/2020. On c.txt,
  // 12/31/2023 11:59:59 PM plus an hour crosses into 1/1/2024.
  const std::vector<std::string> shifted = {
      "docs 1 [1/5/2020 10:00:00 AM|2/5/2020 9:00:00 AM|2/5/2020 9:00:00 AM]",
      "a.txt 1 [1/31/2023 11:00:00 AM|3/1/2024|5/15/2022]",
      kUntouched[2],
      kUntouched[3],
      "c.txt 1 [1/1/2024 12:59:59 AM|2/29/2024 12:00:00 PM|6/7/2007]",
      // No birth time: the Create preview stays as it is.
      "e.txt 1 [|5/5/2025 5:05:05 AM|4/6/2025]",
  };
  // The second case runs the same shift twice and expects the same previews, since each run starts
  // again from the current times, not from the previews the first run wrote.
  const Case cases[] = {
      {"Create + 1 hour and Write - 1 month; the unchecked Access row's text is ignored",
       {createPlusHourWriteMinusMonth},
       shifted,
       {true, false, true}},
      {"twice gives the same previews: the base is the current time",
       {createPlusHourWriteMinusMonth, createPlusHourWriteMinusMonth},
       shifted,
       {true, false, true}},
      {"after a simple change the shift still starts from the current time",
       {[](ListController& c) {
          // After this every preview is P1, P2 or P3. The shift then recomputes Create and Write
          // from the current times, Access keeps P2, and e.txt keeps P1. The flags end as the
          // shift's own selection, replacing what SimpleChange left.
          c.SimpleChange({true, true, true}, {"P1", "P2", "P3"});
        },
        createPlusHourWriteMinusMonth},
       {"docs 1 [1/5/2020 10:00:00 AM|P2|2/5/2020 9:00:00 AM]",
        "a.txt 1 [1/31/2023 11:00:00 AM|P2|5/15/2022]", kUntouched[2], kUntouched[3],
        "c.txt 1 [1/1/2024 12:59:59 AM|P2|6/7/2007]", "e.txt 1 [P1|P2|4/6/2025]"},
       {true, false, true}},
      {"all amounts zero rewrites the current times and marks the entries",
       {[](ListController& c) {
         // Only Access takes part, with all amounts zero, so its preview becomes its current time
         // rewritten; the empty amount texts of the other kinds are never read.
         c.PieceChange({false, true, false},
                       {KindShift{true, ""}, KindShift{true, "0,0,0,0,0,0"}, KindShift{true, ""}});
       }},
       {"docs 1 [1/5/2020 9:00:00 AM|2/5/2020 9:00:00 AM|3/5/2020 9:00:00 AM]",
        "a.txt 1 [1/31/2023 10:00:00 AM|3/1/2024|6/15/2022]", kUntouched[2], kUntouched[3],
        "c.txt 1 [12/31/2023 11:59:59 PM|2/29/2024 12:00:00 PM|7/7/2007]",
        "e.txt 1 [|5/5/2025 5:05:05 AM|5/6/2025]"},
       {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    for (const Op& op : c.ops) {
      const int before = w.observer.told;
      op(w.ctrl);
      // Each successful operation notifies the observer exactly once, however many entries it
      // changes.
      EXPECT_EQ(w.observer.told, before + 1);
    }
    EXPECT_EQ(w.Lines(), c.lines);
    EXPECT_EQ(w.Flags(), c.flags);
  }
}

// Every amount is checked and every entry's result computed before anything changes: a failure on
// any entry leaves previews, flags and observer as they were, and the catalogue out of its
// updating state.
TEST(PieceChange, ABadAmountOrAResultOutsideTheCalendarChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(World&)> prepare;
    Op op;
    const char* message;
  };
  const Case cases[] = {
      {"a letter in the Access hours", [](World&) {},
       [](ListController& c) {
         c.PieceChange({true, true, true},
                       {KindShift{true, "0,0,0,1,0,0"}, KindShift{true, "0,0,0,1x,0,0"},
                        KindShift{true, "0,0,0,0,0,0"}});
       },
       "Access time, Hours: \"1x\" is not a whole number"},
      {"an empty Write field", [](World&) {},
       [](ListController& c) {
         c.PieceChange({false, false, true},
                       {KindShift{true, ""}, KindShift{true, ""}, KindShift{true, "0,0,,0,0,0"}});
       },
       "Write time, Days: \"\" is empty, not a whole number"},
      {"a lone minus sign in the Create seconds", [](World&) {},
       [](ListController& c) {
         c.PieceChange({true, false, false},
                       {KindShift{false, "0,0,0,0,0,-"}, KindShift{true, ""}, KindShift{true, ""}});
       },
       "Create time, Seconds: \"-\" is a sign without a number"},
      {"a shift past 9999 on the last entry only",
       [](World& w) {
         // 6/1/9999 plus 7 months passes year 9999. The entries before this one would shift
         // without error, yet none of them may change either.
         w.tree.AddTopLevel(EntryWithTimes("late", "/srv", {"1/1/2000", "1/1/2000", "6/1/9999"}));
       },
       [](ListController& c) {
         c.PieceChange({true, true, true},
                       {KindShift{true, "0,0,0,0,0,0"}, KindShift{true, "0,0,0,0,0,0"},
                        KindShift{true, "0,7,0,0,0,0"}});
       },
       "Write time of /srv/late: shifting '6/1/9999' gives a date outside the years 1 to 9999; "
       "nothing was changed"},
      {"a shift before year 1", [](World&) {},
       [](ListController& c) {
         c.PieceChange(
             {false, true, false},
             {KindShift{true, ""}, KindShift{false, "2030,0,0,0,0,0"}, KindShift{true, ""}});
       },
       "Access time of /home/u/docs: shifting '2/5/2020 9:00:00 AM' gives a date outside the "
       "years 1 to 9999; nothing was changed"},
      {"a current time that cannot be read",
       [](World& w) { w.tree.TopLevel()[1]->entry.SetCurrentTime(TimeKind::Access, "soon"); },
       [](ListController& c) {
         c.PieceChange({false, true, false},
                       {KindShift{true, ""}, KindShift{true, "0,0,0,0,0,0"}, KindShift{true, ""}});
       },
       "'soon' is not a valid date and time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    c.prepare(w);
    // Set before the call so the flag check below proves a failed PieceChange neither clears this
    // flag nor sets its own kinds.
    w.ctrl.ChangedKinds[TimeKind::Create] = true;  // left by an earlier operation
    const std::vector<std::string> before = w.Lines();
    const int told = w.observer.told;
    try {
      c.op(w.ctrl);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(w.Lines(), before);
    EXPECT_EQ(w.Flags(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(w.observer.told, told);
    EXPECT_FALSE(w.tree.Updating());
  }
}

// The error carries its kind and field so the dialog can point at the box: the second kind is
// Access and the second amount Months.
TEST(PieceChange, ABadAmountNamesItsKindAndFieldForTheDialog) {
  World w;
  try {
    w.ctrl.PieceChange(
        {true, true, false},
        {KindShift{true, "0,0,0,0,0,0"}, KindShift{true, "0,abc,0,0,0,0"}, KindShift{true, ""}});
    FAIL() << "no error";
  } catch (const PieceAmountError& e) {
    EXPECT_EQ(e.Kind(), TimeKind::Access);
    EXPECT_EQ(e.Field(), Piece::Months);
  }
}

}  // namespace
}  // namespace stampwright::testing
