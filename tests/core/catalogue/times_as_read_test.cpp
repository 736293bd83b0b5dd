#include "core/catalogue/times_as_read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/apply_changes.h"
#include "core/catalogue/undo_apply.h"
#include "support/fake_file_system.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

platform::ItemTimes TimesNumbered(std::int64_t n) {
  return {FileInstant{n, 1}, FileInstant{n, 2}, FileInstant{n, 3}};
}

TEST(TimesAsRead, AFollowerFindsItemsAskedInOrderAndNeverAnotherItemsTimes) {
  TimesAsRead kept;
  std::vector<std::string> paths;
  for (int i = 0; i < 30; ++i) {
    paths.push_back("/t/item" + std::to_string(i));
    kept.Add(paths.back(), TimesNumbered(i));
  }
  // A path longer than one block of path storage, and one right after it.
  const std::string longPath = "/t/" + std::string((1 << 20) + 5, 'x');
  kept.Add(longPath, TimesNumbered(100));
  kept.Add("/t/after-long", TimesNumbered(101));
  ASSERT_EQ(kept.Size(), 32u);

  struct Ask {
    std::string path;
    std::int64_t expected;  // -1: not found
  };
  const std::vector<Ask> asks = {
      {paths[0], 0},
      {"/t", -1},  // an item the read did not keep: the next question still finds
                   // item1
      {paths[1], 1},
      {paths[4], 4},    // items 2 and 3 never asked for are stepped over
      {paths[2], -1},   // behind: found no more, and not mistaken for another
      {paths[29], -1},  // too far ahead to be looked for
      {paths[5], 5},
      {"/t/item5x", -1},
      {paths[12], 12},
  };
  TimesAsRead::Follower follower(kept);
  for (const Ask& ask : asks) {
    const platform::ItemTimes* found = follower.Find(ask.path);
    if (ask.expected < 0) {
      EXPECT_EQ(found, nullptr) << ask.path;
    } else {
      ASSERT_NE(found, nullptr) << ask.path;
      EXPECT_EQ(found->access, (FileInstant{ask.expected, 2})) << ask.path;
    }
  }

  TimesAsRead::Follower fromStart(kept);
  for (int i = 0; i < 30; ++i) ASSERT_NE(fromStart.Find(paths[i]), nullptr) << i;
  const platform::ItemTimes* found = fromStart.Find(longPath);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->write, (FileInstant{100, 3}));
  ASSERT_NE(fromStart.Find("/t/after-long"), nullptr);
}

TEST(TimesAsRead, TheJournalTakesTheTimesATreeReadFoundAndReadsOnlyTheItemsItDidNotKeep) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  testing::TempTree t;
  const RegionalSettings de = RegionalSettings::German();
  const std::string root = t.Folder("root");
  t.Folder("root/a");
  t.Folder("root/a/deep");
  t.Folder("root/empty");
  for (const char* file : {"root/a/x", "root/a/deep/z", "root/a/y", "root/b", "root/c"}) {
    t.File(file);
    testing::SetItemTimes(t.Path(file), 1700000000, 1700000100, 123456789, 987654321);
  }
  const std::string single = t.File("single");

  Catalogue list;
  TimesAsRead kept;
  FolderTree tree = ReadFolderTree(root, de, {}, &kept);
  AttachFolderTree(list, tree);
  ASSERT_NE(AddFileEntry(single, list, de), nullptr);
  EXPECT_EQ(kept.Size(), 8u);  // the items below root, not root itself

  // What the read found is what the journal must hold, even if the file moves on meanwhile.
  testing::SetItemTimes(t.Path("root/b"), 1800000000, 1800000000);

  std::vector<std::string> unchanged;
  list.Walk([&](CatalogueNode& node) {
    const std::string& path = node.entry.FullPath();
    if (path == t.Path("root/a/y")) {
      node.checked = false;  // left out of the apply
    } else if (path == t.Path("root/c")) {
      unchanged.push_back(path);  // in the snapshot, but nothing to change
    } else {
      node.entry.SetPreviewTime(TimeKind::Write, "01.03.2024 10:00:00");
    }
  });
  ASSERT_EQ(unchanged.size(), 1u);

  testing::FakeFileSystem fs;
  const ApplySnapshot snapshot = TakeApplySnapshot(list);
  const RecordedJournal journal = RecordApplyJournal(snapshot, t.Path("j.journal"), fs, &kept);
  EXPECT_EQ(fs.Read(), (std::vector<std::string>{root, single}));

  ASSERT_EQ(journal.entries.size(), 8u);  // all but the unchecked and the unchanged
  for (const JournalEntry& e : journal.entries) {
    EXPECT_NE(e.path, t.Path("root/a/y"));
    EXPECT_NE(e.path, t.Path("root/c"));
    if (e.path == t.Path("root/b")) {
      EXPECT_EQ(e.access, (FileInstant{1700000000, 123456789}));
      EXPECT_EQ(e.write, (FileInstant{1700000100, 987654321}));
    }
  }
  EXPECT_EQ(LoadJournal(t.Path("j.journal")), journal.entries);

  // Without the kept times every item is read again.
  testing::FakeFileSystem again;
  const RecordedJournal reread = RecordApplyJournal(snapshot, t.Path("k.journal"), again);
  EXPECT_EQ(again.Read().size(), 8u);
  for (const JournalEntry& e : reread.entries) {
    if (e.path == t.Path("root/b")) {
      EXPECT_EQ(e.write, (FileInstant{1800000000, 0}));
    }
  }
}

}  // namespace
}  // namespace stampwright
