/*
 * Tests the apply step of ListController, which writes each checked entry's pending times to disk
 * and reports the outcome. It runs over real files in a TempTree, with a FakeFileSystem whose
 * Written() lists the paths written, in order. ApplyChanges is the one-call form.
 * TakeApplySnapshot, WriteApplySnapshot and FinishApply split it into copying the checked items,
 * writing them with a cancellable callback, and merging results back into the list with the
 * report. Failed entries keep a mark, readable through ApplyFailureOf and ApplyFailureCount, until
 * the next change, their removal or a clear.
 */
#include "core/catalogue/apply_changes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/controller/list_controller.h"
#include "support/fake_file_system.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

using testing::ScopedTimeZone;
using testing::SetItemTimes;
using testing::TempTree;

// Berlin is UTC+1 in winter, so this text is 09:00 UTC on 1 January 2020.
constexpr const char* kNewWrite = "01.01.2020 10:00:00";  // Berlin, winter
// Worked value: 1577836800 (2020-01-01 00:00 UTC) plus 9 × 3600 gives 1577869200.
constexpr std::int64_t kNewWriteUtc = 1'577'869'200;
constexpr std::int64_t kOldWriteUtc = 1'500'000'000;

// The write time in whole seconds, as stored on disk, used to check what was actually written.
std::int64_t WriteSecondsOf(const std::string& path) { return testing::LStat(path).st_mtim.tv_sec; }

class ApplyChangesTest : public ::testing::Test {
 protected:
  // A file with a known write time, added as a top-level entry.
  CatalogueNode& AddFile(const std::string& name) {
    const std::string path = t_.File(name, "data");
    SetItemTimes(path, kOldWriteUtc, kOldWriteUtc);
    CatalogueNode* node = AddFileEntry(path, catalogue_, settings_);
    // Throwing stops the test before a null node could be dereferenced.
    if (!node) throw std::runtime_error("not added: " + path);
    return *node;
  }
  // What a change operation does to an entry.
  static void SetNewWrite(CatalogueNode& node, const std::string& text = kNewWrite) {
    node.entry.SetPreviewTime(TimeKind::Write, text);
    node.entry.PendingWrite = true;
  }

  ScopedTimeZone zone_{"Europe/Berlin"};
  RegionalSettings settings_ = RegionalSettings::German();
  TempTree t_;
  Catalogue catalogue_;
  testing::FakeFileSystem fs_;
  // Members are built in declaration order, so the catalogue, settings and file system exist
  // before ctrl_ is constructed with them.
  ListController ctrl_{catalogue_, settings_, fs_};
};

TEST(SuccessRate, IsRoundedHalfAwayFromZeroWithTheSettingsDecimalSeparator) {
  struct Case {
    std::size_t changed, total;
    const char* us;
    const char* german;
  };
  // The rate is changed/total × 100 with two decimals, half away from zero: 2/3 is 66.666… and
  // gives 66.67, 1/800 is 0.125 and gives 0.13. Zero of zero is a bare "100%" with no decimals.
  const Case cases[] = {
      {0, 0, "100%", "100%"},     {4, 4, "100.00%", "100,00%"}, {3, 4, "75.00%", "75,00%"},
      {2, 3, "66.67%", "66,67%"}, {1, 3, "33.33%", "33,33%"},   {0, 5, "0.00%", "0,00%"},
      {1, 800, "0.13%", "0,13%"}, {7, 8, "87.50%", "87,50%"},   {1, 7, "14.29%", "14,29%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SuccessRateText(c.changed, c.total, RegionalSettings::EnglishUnitedStates()), c.us)
        << c.changed << "/" << c.total;
    EXPECT_EQ(SuccessRateText(c.changed, c.total, RegionalSettings::German()), c.german)
        << c.changed << "/" << c.total;
  }
}

TEST_F(ApplyChangesTest, NoCheckedEntryTouchesNothingAndReportsAHundredPercent) {
  // An empty list and a list of only unchecked entries both report a total of 0 and write nothing.
  EXPECT_EQ(ctrl_.ApplyChanges(), "total file: 0; success changed file: 0;success rate: 100%");
  AddFile("a").checked = false;
  EXPECT_EQ(ctrl_.ApplyChanges(), "total file: 0; success changed file: 0;success rate: 100%");
  EXPECT_TRUE(fs_.Written().empty());
}

TEST_F(ApplyChangesTest, WrittenEntriesTakeTheirPreviewsAndADeletedFileIsCountedAndMarked) {
  CatalogueNode& same = AddFile("unchanged");  // previews equal to current times
  CatalogueNode& a = AddFile("a");
  CatalogueNode& gone = AddFile("gone");
  CatalogueNode& b = AddFile("b");
  for (CatalogueNode* n : {&a, &gone}) SetNewWrite(*n);
  // b's text is one day later than kNewWrite, so it must be written as kNewWriteUtc + 86400.
  SetNewWrite(b, "02.01.2020 10:00:00");  // another text right after the same one twice
  const std::string unchangedText = same.entry.CurrentTime(TimeKind::Write);
  unlink(gone.entry.FullPath().c_str());

  // All four checked entries are counted. The unchanged one succeeds without its time being
  // written, and the deleted one fails with the system's error text on its own line.
  const std::string report = ctrl_.ApplyChanges();
  EXPECT_EQ(report, "total file: 4; success changed file: 3;success rate: 75,00%\n" +
                        gone.entry.FullPath() + ": No such file or directory");
  for (const auto& [n, text, seconds] :
       {std::tuple{&a, std::string(kNewWrite), kNewWriteUtc},
        std::tuple{&b, std::string("02.01.2020 10:00:00"), kNewWriteUtc + 86400}}) {
    EXPECT_EQ(n->entry.CurrentTime(TimeKind::Write), text);
    EXPECT_EQ(n->entry.PreviewTime(TimeKind::Write), text);
    EXPECT_EQ(n->entry.PendingWrite, false);
    EXPECT_EQ(WriteSecondsOf(n->entry.FullPath()), seconds);
  }
  // The failed entry keeps PendingWrite and its preview, so the next apply tries it again.
  EXPECT_EQ(gone.entry.PendingWrite, true);
  EXPECT_NE(gone.entry.CurrentTime(TimeKind::Write), kNewWrite);
  EXPECT_EQ(gone.entry.PreviewTime(TimeKind::Write), kNewWrite);
  EXPECT_EQ(same.entry.PendingWrite, false);
  EXPECT_EQ(same.entry.CurrentTime(TimeKind::Write), unchangedText);
  EXPECT_EQ(WriteSecondsOf(same.entry.FullPath()), kOldWriteUtc);

  // Run again at once: the same texts again, the deleted one still failing.
  EXPECT_EQ(ctrl_.ApplyChanges().substr(0, 59),
            "total file: 4; success changed file: 3;success rate: 75,00%");
}

TEST_F(ApplyChangesTest,
       AFolderIsWrittenBeforeItsFilesAndAnUncheckedFolderIsSkippedButNotItsChildren) {
  t_.Folder("checked");
  t_.File("checked/f1");
  t_.File("checked/f2");
  t_.Folder("unchecked");
  t_.File("unchecked/g");
  AddFolder(catalogue_, t_.Path("checked"), settings_);
  AddFolder(catalogue_, t_.Path("unchecked"), settings_);
  std::vector<std::string> walkOrder;
  // Walk reaches a folder before its files. Every node gets a new preview, and only the unchecked
  // folder is left out of the expected order.
  catalogue_.Walk([&](CatalogueNode& n) {
    SetNewWrite(n);
    if (n.entry.FileName() == "unchecked")
      n.checked = false;
    else
      walkOrder.push_back(n.entry.FullPath());
  });

  // Four written: the checked folder, its two files, and unchecked/g, whose unchecked parent does
  // not skip it.
  EXPECT_EQ(ctrl_.ApplyChanges(), "total file: 4; success changed file: 4;success rate: 100,00%");
  // The paths are written in walk order, the folder before its files.
  EXPECT_EQ(fs_.Written(), walkOrder);
  EXPECT_EQ(walkOrder.front(), t_.Path("checked"));
  const CatalogueNode& unchecked = *catalogue_.TopLevel()[1];
  EXPECT_EQ(unchecked.entry.PendingWrite, true);
  EXPECT_EQ(unchecked.Children()[0]->entry.PendingWrite, false);
  EXPECT_EQ(WriteSecondsOf(t_.Path("unchecked/g")), kNewWriteUtc);
}

// A time the file system keeps only rounded to its step is written, and the report says which
// entries and what they keep; the list shows what the file keeps, not what was asked.
TEST_F(ApplyChangesTest, ATimeKeptRoundedIsReportedAndTheListShowsWhatIsKept) {
  // The kind is decided as vfat from the given arguments; the hex value is passed as it stands.
  fs_.kind = platform::DecideFileSystemKind(0x4D44, "vfat", false);
  // roundsToKind makes the fake keep written times only to that kind's step.
  fs_.roundsToKind = true;
  CatalogueNode& even = AddFile("even.txt");
  CatalogueNode& odd = AddFile("odd.txt");
  SetNewWrite(even, "01.01.2020 10:00:00");
  // 10:00:01 is kept as 10:00:00, so only odd is named in the report, while both entries end up
  // showing 10:00:00.
  SetNewWrite(odd, "01.01.2020 10:00:01");
  EXPECT_EQ(ctrl_.ApplyChanges(),
            "total file: 2; success changed file: 2;success rate: 100,00%\n" +
                odd.entry.FullPath() +
                ": kept Write 01.01.2020 10:00:00 (vfat keeps write times to 2 seconds)");
  EXPECT_EQ(WriteSecondsOf(odd.entry.FullPath()), kNewWriteUtc);
  for (const CatalogueNode* n : {&even, &odd}) {
    EXPECT_EQ(n->entry.CurrentTime(TimeKind::Write), "01.01.2020 10:00:00");
    EXPECT_EQ(n->entry.PreviewTime(TimeKind::Write), "01.01.2020 10:00:00");
    EXPECT_FALSE(n->entry.PendingWrite);
  }
}

TEST_F(ApplyChangesTest, APreviewThatCannotBeReadFailsOnlyItsEntryAndTheRunGoesOn) {
  std::vector<CatalogueNode*> nodes;
  for (const char* n : {"1", "2", "3", "4", "5"}) {
    nodes.push_back(&AddFile(n));
    SetNewWrite(*nodes.back());
  }
  // There is no 31 February, so this entry fails with its message, the other four are written, and
  // the rate is 4/5 = 80,00%.
  SetNewWrite(*nodes[2], "31.02.2024");
  EXPECT_EQ(ctrl_.ApplyChanges(), "total file: 5; success changed file: 4;success rate: 80,00%\n" +
                                      nodes[2]->entry.FullPath() +
                                      ": '31.02.2024' is not a valid date and time");
  for (std::size_t i : {0u, 1u, 3u, 4u}) {
    EXPECT_EQ(WriteSecondsOf(nodes[i]->entry.FullPath()), kNewWriteUtc) << i;
    EXPECT_EQ(nodes[i]->entry.PendingWrite, false) << i;
  }
  EXPECT_EQ(WriteSecondsOf(nodes[2]->entry.FullPath()), kOldWriteUtc);
  EXPECT_EQ(nodes[2]->entry.PendingWrite, true);
  EXPECT_EQ(nodes[2]->entry.PreviewTime(TimeKind::Write), "31.02.2024");
}

TEST_F(ApplyChangesTest, TheReportNamesTwentyFailuresAndCountsTheRest) {
  for (int i = 0; i < 23; ++i) {
    FileEntry e;
    e.SetText(ColumnKind::FullPath, t_.Path("missing" + std::to_string(i)));
    catalogue_.AddTopLevel(std::move(e));
  }
  const std::string report = ctrl_.ApplyChanges();
  std::vector<std::string> lines;
  // Splitting goes on while start <= size, so the text after the last newline is also kept as a
  // line.
  for (std::size_t start = 0, end; start <= report.size(); start = end + 1) {
    end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    lines.push_back(report.substr(start, end - start));
  }
  // 23 failures give the header, 20 named paths and one "and 3 more" line: 22 lines.
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "total file: 23; success changed file: 0;success rate: 0,00%");
  EXPECT_EQ(lines[1], t_.Path("missing0") + ": No such file or directory");
  EXPECT_EQ(lines[20], t_.Path("missing19") + ": No such file or directory");
  EXPECT_EQ(lines[21], "and 3 more");
}

TEST_F(ApplyChangesTest, CancelStopsAfterTheCurrentFileAndTheReportSaysHowManyWereNotVisited) {
  std::vector<CatalogueNode*> nodes;
  for (const char* n : {"1", "2", "3", "4", "5"}) {
    nodes.push_back(&AddFile(n));
    SetNewWrite(*nodes.back());
  }
  // The snapshot holds the five checked entries with their previews; the list is not changed by
  // writing it.
  const ApplySnapshot snapshot = ctrl_.TakeApplySnapshot();
  ASSERT_EQ(snapshot.items.size(), 5u);
  // The callback gets the count visited so far and stops the run once it is no longer below 2.
  const ApplyResult result =
      ctrl_.WriteApplySnapshot(snapshot, [](std::size_t visited) { return visited < 2; });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.visited, 2u);
  // Nothing of the list changes until the merge.
  EXPECT_EQ(nodes[0]->entry.PendingWrite, true);
  // Only visited entries count in the total, and one more line names the checked entries left
  // unvisited.
  EXPECT_EQ(ctrl_.FinishApply(snapshot, result),
            "total file: 2; success changed file: 2;success rate: 100,00%\n"
            "Cancelled: 3 checked entries were not visited.");
  for (std::size_t i = 0; i < 5; ++i) {
    const bool visited = i < 2;
    EXPECT_EQ(nodes[i]->entry.PendingWrite, !visited) << i;
    EXPECT_EQ(WriteSecondsOf(nodes[i]->entry.FullPath()), visited ? kNewWriteUtc : kOldWriteUtc)
        << i;
  }
}

TEST_F(ApplyChangesTest, AMergeIntoAListThatChangedMeanwhileLeavesForeignEntriesAlone) {
  SetNewWrite(AddFile("x"));
  const ApplySnapshot snapshot = ctrl_.TakeApplySnapshot();
  const ApplyResult result = ctrl_.WriteApplySnapshot(snapshot);
  // The list is emptied and given a foreign entry before the merge, which must leave it as it was.
  catalogue_.Clear();
  FileEntry other;
  other.SetText(ColumnKind::FullPath, "/elsewhere");
  other.PendingWrite = true;
  catalogue_.AddTopLevel(std::move(other));
  ctrl_.FinishApply(snapshot, result);
  EXPECT_EQ(catalogue_.TopLevel()[0]->entry.PendingWrite, true);
  EXPECT_TRUE(catalogue_.TopLevel()[0]->entry.CurrentTime(TimeKind::Write).empty());
}

// The window's report: the first line as it was, then how many written entries got times and how
// many had them already; every failure can be had, not only the first twenty; the failed entries
// keep a mark with the reason until the next change.
TEST_F(ApplyChangesTest, TheOutcomeLineSeparatesWrittenTimesFromTimesAlreadyAsWanted) {
  CatalogueNode& same1 = AddFile("same1");
  CatalogueNode& same2 = AddFile("same2");
  CatalogueNode& a = AddFile("a");
  CatalogueNode& gone = AddFile("gone");
  // PendingWrite without a new preview: previews equal the current times, so these count as
  // already as wanted, not as written.
  for (CatalogueNode* n : {&same1, &same2}) n->entry.PendingWrite = true;  // previews as they are
  for (CatalogueNode* n : {&a, &gone}) SetNewWrite(*n);
  unlink(gone.entry.FullPath().c_str());

  const ApplySnapshot snapshot = ctrl_.TakeApplySnapshot();
  const ApplyResult result = ctrl_.WriteApplySnapshot(snapshot);
  const ApplyOutcome outcome = CountApplyOutcome(snapshot, result);
  EXPECT_EQ(outcome.timesWritten, 1u);
  EXPECT_EQ(outcome.alreadyAsWanted, 2u);
  EXPECT_EQ(ApplyReportWithOutcome(snapshot, result, settings_),
            "total file: 4; success changed file: 3;success rate: 75,00%\n"
            "times written to 1 entry; 2 entries already had those times\n" +
                gone.entry.FullPath() + ": No such file or directory");
  EXPECT_EQ(ApplyFailureLines(snapshot, result),
            std::vector<std::string>{gone.entry.FullPath() + ": No such file or directory"});
  // Checks the plural and singular forms: "0 entries" and "1 entry".
  EXPECT_EQ(ApplyOutcomeLine({0, 1}),
            "times written to 0 entries; 1 entry already had those times");

  // FinishApply's own report is the plain form, without the outcome line.
  EXPECT_EQ(ctrl_.FinishApply(snapshot, result).find("times written"), std::string::npos);
  ASSERT_NE(ctrl_.ApplyFailureOf(gone), nullptr);
  EXPECT_EQ(*ctrl_.ApplyFailureOf(gone), "No such file or directory");
  EXPECT_EQ(ctrl_.ApplyFailureOf(a), nullptr);
  EXPECT_EQ(ctrl_.ApplyFailureCount(), 1u);

  // Removing another entry keeps the mark; a change that changes nothing keeps it too; the next
  // change drops it.
  catalogue_.Remove(same1);
  EXPECT_NE(ctrl_.ApplyFailureOf(gone), nullptr);
  // No kind is selected, so nothing changes and the failure mark stays.
  ctrl_.SimpleChange({false, false, false}, PerKind<std::string>{});
  EXPECT_NE(ctrl_.ApplyFailureOf(gone), nullptr);
  // Only the third flag is set, with a write text in the third place, so this change drops every
  // failure mark.
  ctrl_.SimpleChange({false, false, true}, {"", "", kNewWrite});
  EXPECT_EQ(ctrl_.ApplyFailureOf(gone), nullptr);

  // Removing the failed entry, or clearing the list, drops its mark.
  ctrl_.ApplyChanges();
  // gone fails again, giving it a fresh mark before it is removed from the list.
  EXPECT_EQ(ctrl_.ApplyFailureCount(), 1u);
  catalogue_.Remove(gone);
  EXPECT_EQ(ctrl_.ApplyFailureCount(), 0u);
}

TEST_F(ApplyChangesTest, EveryFailureIsListedBeyondTheTwentyTheReportNames) {
  for (int i = 0; i < 23; ++i) {
    FileEntry e;
    e.SetText(ColumnKind::FullPath, t_.Path("missing" + std::to_string(i)));
    catalogue_.AddTopLevel(std::move(e));
  }
  const ApplySnapshot snapshot = ctrl_.TakeApplySnapshot();
  const ApplyResult result = ctrl_.WriteApplySnapshot(snapshot);
  const std::vector<std::string> lines = ApplyFailureLines(snapshot, result);
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[22], t_.Path("missing22") + ": No such file or directory");
  ctrl_.FinishApply(snapshot, result);
  EXPECT_EQ(ctrl_.ApplyFailureCount(), 23u);
  // Clearing the list drops all 23 marks.
  catalogue_.Clear();
  EXPECT_EQ(ctrl_.ApplyFailureCount(), 0u);
}

}  // namespace
}  // namespace stampwright
