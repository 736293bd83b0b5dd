// Runs the built stampwright-cli on a real ext4 image: a date ext4 cannot hold is not reported
// as written.

#include <gtest/gtest.h>

#include <string>

#include "cli_run_helpers.h"
#include "support/mounted_image.h"
#include "support/temp_tree.h"

namespace stampwright::testing {
namespace {

// ext4 keeps 1901-12-12 as 1901-12-13 20:45:52 without an error: that entry fails with the
// reason, keeps its times, the report is not 100% and the program exits 1; the other entry is
// written, and the journal names it alone.
TEST(CliClampedDates, ADateExt4CannotHoldFailsThatEntry) {
  MountedImage ext4(MountedImage::Kind::Ext4);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ext4);
  TempTree t;
  const std::string old = ext4.File("old.txt");
  const std::string recent = ext4.File("recent.txt");
  SetItemTimes(old, 1'600'000'000, 1'600'000'001, 3, 4);
  SetItemTimes(recent, 1'600'000'000, 1'600'000'001, 3, 4);
  const std::string journal = t.Path("j.journal");

  const CliRun run =
      RunCli({"set", "--write", "1901-12-12 00:00:00", "--apply", "--journal", journal, old},
             CliEnvironment(t));
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("success changed file: 0;success rate: 0.00%"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(old + ": ext4 cannot hold the date 12/12/1901 00:00:00 as a write "
                               "time; the old times were put back"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(TimesOf(old), (std::pair{Instant{1'600'000'000, 3}, Instant{1'600'000'001, 4}}));
  EXPECT_EQ(JournalLines(journal), 0u);

  // A shift that takes one entry before 1901-12-13 20:45:52 and another one to 2020: the one
  // fails, the other is written, and the journal names it alone.
  const std::int64_t dec14 = -2'147'475'600;  // 1901-12-14 00:00:00 CET
  SetItemTimes(old, 1'600'000'000, dec14, 3, 0);
  const CliRun shifted = RunCli(
      {"shift", "--write", "-1d", "--apply", "--journal", journal, old, recent}, CliEnvironment(t));
  EXPECT_EQ(shifted.status, 1) << shifted.out << shifted.err;
  EXPECT_NE(shifted.out.find("total file: 2; success changed file: 1;success rate: 50.00%"),
            std::string::npos)
      << shifted.out;
  EXPECT_NE(shifted.out.find(old + ": ext4 cannot hold the date 12/13/1901 as a write time"),
            std::string::npos)
      << shifted.out;
  EXPECT_EQ(TimesOf(old).second, (Instant{dec14, 0}));
  // A shift moves the exact instant: the nanoseconds stay.
  EXPECT_EQ(TimesOf(recent).second, (Instant{1'600'000'001 - 86'400, 4}));
  EXPECT_EQ(JournalLines(journal), 1u);
}

}  // namespace
}  // namespace stampwright::testing
