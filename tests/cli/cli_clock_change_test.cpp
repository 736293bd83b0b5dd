// Runs stampwright-cli around the changes of daylight saving time in Berlin (every run has
// TZ=Europe/Berlin, see CliEnvironment):
//   2024-10-27: 03:00 CEST becomes 02:00 CET, so 02:00 to 03:00 occurs twice.
//   2024-03-31: 02:00 CET becomes 03:00 CEST, so 02:00 to 03:00 does not occur.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run_helpers.h"
#include "support/temp_tree.h"

namespace stampwright::testing {
namespace {

// The same local wall-clock text in the repeated hour, one hour (3600 s) apart; the first pass is
// the earlier instant.
constexpr Instant kFirstPass{1729989000, 0};   // 10/27/2024 02:30:00 CEST
constexpr Instant kSecondPass{1729992600, 0};  // 10/27/2024 02:30:00 CET

// One command on data/f.txt: its times before, the options, the dry run's row for it up to the
// path, what standard error says ("" for nothing), and the write time after the apply.
struct ClockCase {
  // Also the label SCOPED_TRACE shows when a case fails.
  const char* what;
  Instant access, write;
  std::vector<std::string> options;
  // The dry run's row starts with the write time before and the write time the command would give,
  // then the path.
  const char* row;
  const char* note;
  // Only the write time is expected to change; the access time is checked to stay as it was set.
  Instant written;
};

// copy-related searches the folder written OTHER here.
std::vector<ClockCase> ClockCases() {
  // plain is an ordinary time for the fields a case does not test.
  const Instant plain{1700000000, 0};
  // +1d from 09:00 across the autumn change keeps 09:00 and adds 90000 s (1730016000 -
  // 1729926000), while +24h adds exactly 86400 s and lands at 08:00. In spring, +1d into the
  // skipped hour also adds 86400 s.
  return {
      {"set, a time with its zone in the second pass",
       plain,
       plain,
       {"set", "--write", "2024-10-27T01:30:00Z"},
       "11/14/2023 23:13:20  10/27/2024 02:30:00  ",
       "",
       kSecondPass},
      {"set, the first pass to a file at the second: the same text, another instant",
       plain,
       kSecondPass,
       {"set", "--write", "2024-10-27T02:30:00+02:00"},
       "10/27/2024 02:30:00  10/27/2024 02:30:00  ",
       "",
       kFirstPass},
      {"set, a local time in the repeated hour: the first pass and a note",
       plain,
       plain,
       {"set", "--write", "2024-10-27 02:30:00"},
       "11/14/2023 23:13:20  10/27/2024 02:30:00  ",
       "stampwright-cli: note: Write time 10/27/2024 02:30:00 occurs twice here (the clocks go "
       "back that night); the first, at UTC+02:00, is taken, not the second, at UTC+01:00\n",
       kFirstPass},
      {"shift, one second on from the second pass",
       plain,
       {1729992600, 250000000},
       {"shift", "--write", "+1s"},
       "10/27/2024 02:30:00  10/27/2024 02:30:01  ",
       "",
       {1729992601, 250000000}},
      {"shift, one hour back from 03:10 CET is one hour",
       plain,
       {1729995000, 0},
       {"shift", "--write", "-1h"},
       "10/27/2024 03:10:00  10/27/2024 02:10:00  ",
       "",
       {1729991400, 0}},
      {"shift, one day on keeps 09:00",
       plain,
       {1729926000, 0},
       {"shift", "--write", "+1d"},
       "10/26/2024 09:00:00  10/27/2024 09:00:00  ",
       "",
       {1730016000, 0}},
      {"shift, 24 hours on is 24 hours",
       plain,
       {1729926000, 0},
       {"shift", "--write", "+24h"},
       "10/26/2024 09:00:00  10/27/2024 08:00:00  ",
       "",
       {1730012400, 0}},
      {"shift, one day on into the skipped hour: past the gap and a note",
       plain,
       {1711762200, 0},
       {"shift", "--write", "+1d"},
       "03/30/2024 02:30:00  03/31/2024 03:30:00  ",
       "stampwright-cli: note: Write time of PATH: 03/31/2024 02:30:00 does not occur here (the "
       "clocks go forward that night); 03/31/2024 03:30:00 is taken\n",
       {1711848600, 0}},
      {"copy-other, an access time in the second pass onto the first",
       {1729992600, 5},
       kFirstPass,
       {"copy-other", "--write-from", "access"},
       "10/27/2024 02:30:00  10/27/2024 02:30:00  ",
       "",
       {1729992600, 5}},
      {"copy-related, a write time in the second pass onto the first",
       plain,
       kFirstPass,
       {"copy-related", "--from", "OTHER", "--write"},
       "10/27/2024 02:30:00  10/27/2024 02:30:00  ",
       "",
       {1729992600, 7}},
  };
}

// Only the first PATH is replaced; a text without one comes back unchanged.
std::string WithPath(std::string text, const std::string& path) {
  const std::size_t at = text.find("PATH");
  if (at != std::string::npos) text.replace(at, 4, path);
  return text;
}

TEST(CliClockChange, TheDryRunShowsTheTimesAsBeforeAndTheApplyWritesTheExactInstant) {
  for (const ClockCase& c : ClockCases()) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh tree, so its files and journal cannot reach the next case.
    TempTree t;
    t.Folder("data");
    const std::string file = t.File("data/f.txt", "x");
    SetItemTimes(file, c.access.seconds, c.write.seconds, c.access.nanoseconds,
                 c.write.nanoseconds);
    const std::string other = t.Folder("other");
    const std::string found = t.File("other/f.txt", "o");
    // The found file's write time is the second pass with 7 ns; only the copy-related case reads
    // it and expects exactly that instant.
    SetItemTimes(found, 1700000000, 1729992600, 0, 7);
    std::vector<std::string> options = c.options;
    // OTHER becomes the real folder path only here, because ClockCases is built before the tree
    // exists.
    for (std::string& o : options)
      if (o == "OTHER") o = other;

    // Without --apply the command is a dry run: it must exit 0 and print the same note as the
    // apply.
    std::vector<std::string> dryRun = options;
    dryRun.push_back(file);
    const CliRun shown = RunCli(dryRun, CliEnvironment(t));
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err, WithPath(c.note, file));
    const std::vector<std::string> lines = Lines(shown.out);
    const std::string* row = FindLine(lines, file);
    ASSERT_NE(row, nullptr) << shown.out;
    EXPECT_TRUE(row->starts_with(std::string(c.row) + file)) << *row;

    std::vector<std::string> apply = options;
    // The journal records the change so that undo below can reverse it.
    for (const char* a : {"--apply", "--journal"}) apply.push_back(a);
    apply.push_back(t.Path("j.journal"));
    apply.push_back(file);
    const CliRun written = RunCli(apply, CliEnvironment(t));
    EXPECT_EQ(written.status, 0) << written.out << written.err;
    EXPECT_NE(written.out.find("success changed file: 1;"), std::string::npos) << written.out;
    EXPECT_EQ(written.err, WithPath(c.note, file));
    // Both times are compared to the nanosecond, which tells the two passes apart even though
    // their text is the same.
    EXPECT_EQ(TimesOf(file), (std::pair{c.access, c.written}));

    // Undo puts the exact time back, whichever pass it was.
    const CliRun undone = RunCli({"undo", t.Path("j.journal")}, CliEnvironment(t));
    EXPECT_EQ(undone.status, 0) << undone.out << undone.err;
    // Undo must restore the starting instant exactly, including second-pass times that print the
    // same as first-pass ones.
    EXPECT_EQ(TimesOf(file), (std::pair{c.access, c.write}));
  }
}

TEST(CliClockChange, TheHelpSaysWhichShiftsAreElapsedTimeAndHowARepeatedHourIsRead) {
  const std::string shift = RunCli({"shift", "--help"}).out;
  EXPECT_NE(shift.find("hours, minutes and seconds are elapsed"), std::string::npos) << shift;
  EXPECT_NE(shift.find("days, months and years move the date and keep"), std::string::npos);
  const std::string set = RunCli({"set", "--help"}).out;
  // The help wraps its text, so the match includes the line break and the indentation before
  // "occurrence".
  EXPECT_NE(set.find("taken at its first\n                   occurrence"), std::string::npos)
      << set;
}

}  // namespace
}  // namespace stampwright::testing
