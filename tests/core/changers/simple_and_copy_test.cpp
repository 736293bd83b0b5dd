/*
 * Drives ListController's SimpleChange and CopyFromOtherDate on a World fixture and compares each
 * entry's line, which shows the Create, Access and Write previews in that order. The three
 * changed-kind flags are also held in Create, Access, Write order. RunCases runs a case's
 * operations in order on a fresh World and requires each one to tell the observer exactly once and
 * to leave the tree out of its updating state. The expected flags are those of the last operation
 * alone, while previews set by earlier operations stay. Rows 2 and 3 keep their kUntouched lines
 * in every case.
 */
#include <functional>

#include "changer_fixture.h"
#include "core/changers/simple_change_row.h"

namespace stampwright::testing {
namespace {

using Op = std::function<void(ListController&)>;

// One scenario: a label, the operations to run, each entry's expected line, and the expected
// Create, Access and Write flags after the last operation.
struct OpCase {
  const char* what;
  std::vector<Op> ops;  // run in order; the observer count is checked for the last one
  std::vector<std::string> lines;
  std::array<bool, 3> flags;
};

// A new World per case, so no case sees another's previews, flags or observer count.
void RunCases(const std::vector<OpCase>& cases) {
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
      // Counting per operation catches both a missing repaint and a repaint sent more than once.
      const int before = w.observer.told;
      c.ops[i](w.ctrl);
      EXPECT_EQ(w.observer.told, before + 1) << "one update per operation";
      EXPECT_FALSE(w.tree.Updating());
    }
    EXPECT_EQ(w.Lines(), c.lines);
    EXPECT_EQ(w.Flags(), c.flags);
  }
}

TEST(SimpleChange, SetsThePreviewsOfTheKindsTakingPartOnEveryCheckedEntry) {
  // Sets all three previews to distinct texts, used as a first step so that the next operation's
  // effect on the other kinds shows.
  const Op all = [](ListController& c) {
    c.SimpleChange({true, true, true},
                   {"9/9/1999 9:09:09 AM", "9/9/1999 9:09:10 AM", "9/9/1999 9:09:11 AM"});
  };
  RunCases({
      {"only Access, after all three: same text everywhere, flags Access only",
       {all,
        [](ListController& c) {
          // Only Access takes part: its text replaces the middle preview and "x" and "y" are
          // ignored, while Create and Write keep the previews of the first step.
          c.SimpleChange({false, true, false}, {"x", "8/8/2008 12:00:00 AM", "y"});
        }},
       {"docs 1 [9/9/1999 9:09:09 AM|8/8/2008 12:00:00 AM|9/9/1999 9:09:11 AM]",
        "a.txt 1 [9/9/1999 9:09:09 AM|8/8/2008 12:00:00 AM|9/9/1999 9:09:11 AM]", kUntouched[2],
        kUntouched[3], "c.txt 1 [9/9/1999 9:09:09 AM|8/8/2008 12:00:00 AM|9/9/1999 9:09:11 AM]",
        "e.txt 1 [9/9/1999 9:09:09 AM|8/8/2008 12:00:00 AM|9/9/1999 9:09:11 AM]"},
       {false, true, false}},
      {"Write only on fresh entries: the other previews keep the files' own times",
       {[](ListController& c) {
         // The Create and Access previews keep the entry's current times; e.txt has no Create
         // time, so its first preview is empty.
         c.SimpleChange({false, false, true}, {"x", "y", "1/1/2000 12:00:00 AM"});
       }},
       {"docs 1 [1/5/2020 9:00:00 AM|2/5/2020 9:00:00 AM|1/1/2000 12:00:00 AM]",
        "a.txt 1 [1/31/2023 10:00:00 AM|3/1/2024|1/1/2000 12:00:00 AM]", kUntouched[2],
        kUntouched[3],
        "c.txt 1 [12/31/2023 11:59:59 PM|2/29/2024 12:00:00 PM|1/1/2000 12:00:00 AM]",
        "e.txt 1 [|5/5/2025 5:05:05 AM|1/1/2000 12:00:00 AM]"},
       {false, false, true}},
      {"the same text as the current time still marks the entry changed",
       {[](ListController& c) {
         // Text equal to the current Access time still sets the flag, because the change is
         // recorded by the kinds that took part, not by a difference in text.
         c.SimpleChange({false, true, false}, {"", "3/1/2024", ""});
       }},
       {"docs 1 [1/5/2020 9:00:00 AM|3/1/2024|3/5/2020 9:00:00 AM]",
        "a.txt 1 [1/31/2023 10:00:00 AM|3/1/2024|6/15/2022]", kUntouched[2], kUntouched[3],
        "c.txt 1 [12/31/2023 11:59:59 PM|3/1/2024|7/7/2007]", "e.txt 1 [|3/1/2024|5/6/2025]"},
       {false, true, false}},
  });
}

// Takes the year, month and day from the first value and the hour, minute and second from the
// second value, then formats them with the given settings. Midnight is written as 12:00:00 AM or
// 00:00:00, never dropped, and year 1 shows as 0001 under United States settings.
TEST(SimpleChangeRowText, TakesTheDateAndTheTimeOfDayFromTheirPickersAndWritesMidnightOut) {
  struct Case {
    LocalDateTime date;  // its time of day plays no part
    LocalDateTime time;  // its date plays no part
    RegionalSettings settings;
    const char* expected;
  };
  const LocalDateTime march7{2024, 3, 7, 13, 14, 15};
  const Case cases[] = {
      {march7,
       {1899, 12, 30, 0, 0, 0},
       RegionalSettings::EnglishUnitedStates(),
       "3/7/2024 12:00:00 AM"},
      {march7, {2001, 1, 1, 0, 0, 0}, RegionalSettings::German(), "07.03.2024 00:00:00"},
      {march7,
       {1899, 12, 30, 23, 59, 59},
       RegionalSettings::EnglishUnitedKingdom(),
       "07/03/2024 23:59:59"},
      {{1, 1, 1, 0, 0, 0},
       {1899, 12, 30, 12, 0, 5},
       RegionalSettings::EnglishUnitedStates(),
       "1/1/0001 12:00:05 PM"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SimpleChangeRowText(c.date, c.time, c.settings), c.expected);
}

// Sources are given per kind in Create, Access, Write order and read each entry's current times,
// so one call swaps Create and Access, as a.txt shows. Where the source time is missing, as with
// e.txt's Create time, a kind copying from it keeps its preview.
TEST(CopyFromOtherDate, CopiesCurrentTimesUnchangedSoSwapsWork) {
  RunCases({
      {"defaults: Create from Access, Access from Create, Write from Create",
       {[](ListController& c) {
         c.CopyFromOtherDate({true, true, true},
                             {TimeKind::Access, TimeKind::Create, TimeKind::Create});
       }},
       {"docs 1 [2/5/2020 9:00:00 AM|1/5/2020 9:00:00 AM|1/5/2020 9:00:00 AM]",
        "a.txt 1 [3/1/2024|1/31/2023 10:00:00 AM|1/31/2023 10:00:00 AM]", kUntouched[2],
        kUntouched[3],
        "c.txt 1 [2/29/2024 12:00:00 PM|12/31/2023 11:59:59 PM|12/31/2023 11:59:59 PM]",
        // No birth time to copy from: Access and Write keep their previews.
        "e.txt 1 [5/5/2025 5:05:05 AM|5/5/2025 5:05:05 AM|5/6/2025]"},
       {true, true, true}},
      {"Create from Write only; the other rows keep their previews",
       {[](ListController& c) {
         c.CopyFromOtherDate({true, false, false},
                             {TimeKind::Write, TimeKind::Create, TimeKind::Create});
       }},
       {"docs 1 [3/5/2020 9:00:00 AM|2/5/2020 9:00:00 AM|3/5/2020 9:00:00 AM]",
        "a.txt 1 [6/15/2022|3/1/2024|6/15/2022]", kUntouched[2], kUntouched[3],
        "c.txt 1 [7/7/2007|2/29/2024 12:00:00 PM|7/7/2007]",
        "e.txt 1 [5/6/2025|5/5/2025 5:05:05 AM|5/6/2025]"},
       {true, false, false}},
      {"Create from Write, Access from Write, Write from Access",
       {[](ListController& c) {
         c.CopyFromOtherDate({true, true, true},
                             {TimeKind::Write, TimeKind::Write, TimeKind::Access});
       }},
       {"docs 1 [3/5/2020 9:00:00 AM|3/5/2020 9:00:00 AM|2/5/2020 9:00:00 AM]",
        "a.txt 1 [6/15/2022|6/15/2022|3/1/2024]", kUntouched[2], kUntouched[3],
        "c.txt 1 [7/7/2007|7/7/2007|2/29/2024 12:00:00 PM]",
        "e.txt 1 [5/6/2025|5/6/2025|5/5/2025 5:05:05 AM]"},
       {true, true, true}},
      {"after a simple change: copies come from the current times, not the previews",
       {[](ListController& c) {
          // P1 to P3 are set first. Write copied from Access then takes the file's current Access
          // time, not P2. Create and Access keep P1 and P2, though the flags afterwards hold Write
          // only.
          c.SimpleChange({true, true, true}, {"P1", "P2", "P3"});
        },
        [](ListController& c) {
          c.CopyFromOtherDate({false, false, true},
                              {TimeKind::Write, TimeKind::Create, TimeKind::Access});
        }},
       {"docs 1 [P1|P2|2/5/2020 9:00:00 AM]", "a.txt 1 [P1|P2|3/1/2024]", kUntouched[2],
        kUntouched[3], "c.txt 1 [P1|P2|2/29/2024 12:00:00 PM]",
        "e.txt 1 [P1|P2|5/5/2025 5:05:05 AM]"},
       {false, false, true}},
  });
}

// The operations that need no files, each with no kind taking part.
TEST(ChangeOperations, NoKindTakingPartChangesNothingNotEvenTheFlags) {
  // Both operations are tried with no kind taking part, from two preset flag states, so a call
  // that cleared or set any flag would show.
  const std::vector<std::pair<const char*, Op>> ops = {
      {"SimpleChange",
       [](ListController& c) {
         c.SimpleChange({false, false, false}, {"a", "b", "c"});
       }},
      {"CopyFromOtherDate",
       [](ListController& c) {
         c.CopyFromOtherDate({false, false, false},
                             {TimeKind::Access, TimeKind::Create, TimeKind::Create});
       }},
  };
  for (const auto& [name, op] : ops) {
    SCOPED_TRACE(name);
    for (const std::array<bool, 3> flags :
         {std::array<bool, 3>{true, false, true}, std::array<bool, 3>{false, false, false}}) {
      World w;
      // ChangedKinds is preset directly so the test can see whether the call rewrites it.
      w.ctrl.ChangedKinds[TimeKind::Create] = flags[0];
      w.ctrl.ChangedKinds[TimeKind::Access] = flags[1];
      w.ctrl.ChangedKinds[TimeKind::Write] = flags[2];
      op(w.ctrl);
      EXPECT_EQ(w.Lines(), kUntouched);
      EXPECT_EQ(w.Flags(), flags);
      EXPECT_EQ(w.observer.told, 0) << "the list is not repainted";
    }
  }
}

}  // namespace
}  // namespace stampwright::testing
