/*
 * Tests the undo history of applies kept as journals in a state folder. SaveApply writes journals
 * with SaveJournal, and ListHistory is expected to return them newest first with their instant,
 * entry count and origin, skipping files that are not history journals. PruneHistory then trims
 * the folder to kHistoryLength, and RemoveFromHistory deletes a single journal. ApplyDescription
 * formats an apply for given regional settings, and NewHistoryJournalPath gives each call a new
 * path.
 */
#include "core/catalogue/undo_history.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/catalogue/apply_journal.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

// A journal of one apply, begun at the given second, with entries entries.
void SaveApply(const std::string& file, std::int64_t appliedAt, std::size_t entries) {
  // The apply is dated appliedAt whole seconds with zero nanoseconds.
  JournalText journal(FileInstant{appliedAt, 0});
  for (std::size_t i = 0; i < entries; ++i)
    journal.Add({"/t/" + std::to_string(i), std::nullopt, FileInstant{1, 0}, FileInstant{2, 0}});
  SaveJournal(file, journal);
}

std::vector<std::string> NamesOf(const std::vector<HistoryItem>& items) {
  std::vector<std::string> names;
  // Keeps the part after the last '/'; with no '/', rfind gives npos and npos + 1 wraps to 0,
  // keeping the whole string.
  for (const HistoryItem& item : items) names.push_back(item.file.substr(item.file.rfind('/') + 1));
  return names;
}

TEST(UndoHistory, ListsTheJournalsNewestFirstAndKeepsTheNewestTwenty) {
  testing::TempTree tree;
  const std::string folder = tree.Folder("state");
  // 22 applies, every other one from the window, one second apart.
  std::vector<std::string> expected;
  for (int i = 0; i < 22; ++i) {
    // Odd i gives window, even gives cli; i = 21 makes window-121.journal, dated 1700000021 with
    // 21 entries, so it leads the list.
    const std::string name = (i % 2 ? "window-" : "cli-") + std::to_string(100 + i) + ".journal";
    SaveApply(folder + "/" + name, 1700000000 + i, static_cast<std::size_t>(i));
    // Inserting at the front leaves expected newest first.
    expected.insert(expected.begin(), name);
  }
  // A journal of an older version: no remark of its own, dated by its file, its entries counted.
  tree.File("state/last-apply.journal",
            std::string(kJournalHeading) + "\n/t/a\t-\t" + JournalInstantText({1, 0}) + "\t" +
                JournalInstantText({2, 0}) + "\n/t/b\t-\t" + JournalInstantText({1, 0}) + "\t" +
                JournalInstantText({2, 0}) + "\n");
  // The half second sits on the write time, which items[11].appliedAt then shows as {1700000010,
  // 500000000}.
  testing::SetItemTimes(folder + "/last-apply.journal", 1700000010, 1700000010, 0, 500000000);
  // Index 11 falls between window-111 (1700000011) and cli-110 (1700000010.0), since 1700000010.5
  // lies between them.
  expected.insert(expected.begin() + 11, "last-apply.journal");
  // Not journals of the history: another file, a link to a journal, a folder.
  tree.File("state/notes.journal", "my notes\n");
  tree.Link("state/link.journal", folder + "/cli-100.journal");
  tree.Folder("state/folder.journal");

  const std::vector<HistoryItem> items = ListHistory(folder);
  EXPECT_EQ(NamesOf(items), expected);
  // 22 applies plus last-apply make 23; notes, link and folder are not counted.
  ASSERT_EQ(items.size(), 23u);
  EXPECT_EQ(items[0].appliedAt, (FileInstant{1700000021, 0}));
  EXPECT_EQ(items[0].entries, 21u);
  EXPECT_EQ(items[0].origin, "window");
  EXPECT_EQ(items[1].origin, "command line");
  // The old-version text holds two entry lines, /t/a and /t/b.
  EXPECT_EQ(items[11].entries, 2u);
  EXPECT_EQ(items[11].appliedAt, (FileInstant{1700000010, 500000000}));

  PruneHistory(folder);
  expected.resize(kHistoryLength);
  EXPECT_EQ(NamesOf(ListHistory(folder)), expected);
  EXPECT_EQ(access((folder + "/notes.journal").c_str(), F_OK), 0);  // not a journal: left alone
  // The oldest apply, cli-100, is deleted by the prune.
  EXPECT_EQ(access((folder + "/cli-100.journal").c_str(), F_OK), -1);

  std::string reason;
  EXPECT_TRUE(RemoveFromHistory(folder + "/" + expected[0], reason)) << reason;
  EXPECT_EQ(NamesOf(ListHistory(folder)).front(), expected[1]);
  // A folder that does not exist yields an empty list.
  EXPECT_TRUE(ListHistory(tree.Path("none")).empty());
}

TEST(UndoHistory, NamesAnApplyInTheUsersSettingsAndGivesEachANewFile) {
  // Pins the zone so 1709208300 (12:05 UTC) shows as 13:05 in February's UTC+1.
  testing::ScopedTimeZone berlin("Europe/Berlin");
  HistoryItem item;
  item.appliedAt = {1709208300, 123456789};
  item.entries = 1;
  item.origin = "command line";
  EXPECT_EQ(ApplyDescription(item, RegionalSettings::German()),
            "the apply of 29.02.2024 13:05:00 on the command line (1 entry)");
  item.origin = "window";
  item.entries = 3;
  EXPECT_EQ(ApplyDescription(item, RegionalSettings::EnglishUnitedStates()),
            "the apply of 2/29/2024 1:05:00 PM in the window (3 entries)");

  const std::string first = NewHistoryJournalPath("/s", "window");
  const std::string second = NewHistoryJournalPath("/s", "window");
  EXPECT_NE(first, second);
  EXPECT_LT(first, second);  // names sort as the applies began
  EXPECT_TRUE(first.starts_with("/s/window-")) << first;
  EXPECT_TRUE(first.ends_with("-" + std::to_string(getpid()) + ".journal")) << first;
}

}  // namespace
}  // namespace stampwright
