#include "core/catalogue/undo_apply.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "core/catalogue/add_files.h"
#include "core/catalogue/time_text.h"
#include "core/catalogue/undo_history.h"
#include "core/controller/list_controller.h"
#include "core/platform/whole_file.h"
#include "support/fake_file_system.h"
#include "support/mounted_image.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

using Times = std::pair<FileInstant, FileInstant>;  // access, write

Times TimesOf(const std::string& path) {
  const struct stat st = testing::LStat(path);
  return {{st.st_atim.tv_sec, static_cast<std::uint32_t>(st.st_atim.tv_nsec)},
          {st.st_mtim.tv_sec, static_cast<std::uint32_t>(st.st_mtim.tv_nsec)}};
}

class UndoApplyTest : public ::testing::Test {
 protected:
  testing::ScopedTimeZone berlin_{"Europe/Berlin"};
  testing::TempTree tree_;
  RegionalSettings de_ = RegionalSettings::German();
  Catalogue catalogue_;
  ListController ctrl_{catalogue_, de_};

  // Adds a file with the given times; returns its node.
  CatalogueNode& AddFile(const std::string& name, Times times) {
    const std::string path = tree_.File(name, name);
    testing::SetItemTimes(path, times.first.seconds, times.second.seconds, times.first.nanoseconds,
                          times.second.nanoseconds);
    return *AddFileEntry(path, catalogue_, de_);
  }
};

TEST_F(UndoApplyTest, UndoSetsBackEveryNanosecondAndTheListShowsTheRestoredTimes) {
  const Times aBefore{{1704870000, 111111111}, {1709208300, 123456789}};
  const Times bBefore{{1700000000, 1}, {1700000002, 999999999}};
  CatalogueNode& a = AddFile("a.txt", aBefore);
  CatalogueNode& b = AddFile("b.txt", bBefore);
  CatalogueNode& same = AddFile("same.txt", aBefore);  // nothing to change: not journaled
  a.entry.SetPreviewTime(TimeKind::Write, "01.03.2024 10:00:00");
  b.entry.SetPreviewTime(TimeKind::Access, "02.03.2024");
  ctrl_.JournalFile = tree_.Path("state/last-apply.journal");

  EXPECT_EQ(ctrl_.ApplyChanges(), "total file: 3; success changed file: 3;success rate: 100,00%");
  EXPECT_EQ(TimesOf(a.entry.FullPath()).second, (FileInstant{1709283600, 0}));
  const std::vector<JournalEntry> journal = LoadJournal(ctrl_.JournalFile);
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].path, a.entry.FullPath());
  EXPECT_EQ(journal[0].access, aBefore.first);
  EXPECT_EQ(journal[0].write, aBefore.second);
  EXPECT_EQ(journal[1].path, b.entry.FullPath());

  // The list moved on meanwhile: the entry shows what the apply wrote.
  EXPECT_EQ(a.entry.CurrentTime(TimeKind::Write), "01.03.2024 10:00:00");
  b.entry.SetPreviewTime(TimeKind::Write, "05.05.2025");  // a pending change that undo replaces
  b.entry.PendingWrite = true;

  EXPECT_EQ(ctrl_.UndoLastApply(), "total file: 2; success changed file: 2;success rate: 100,00%");
  EXPECT_EQ(TimesOf(a.entry.FullPath()), aBefore);
  EXPECT_EQ(TimesOf(b.entry.FullPath()), bBefore);
  EXPECT_EQ(TimesOf(same.entry.FullPath()), aBefore);
  EXPECT_EQ(a.entry.CurrentTime(TimeKind::Write), "29.02.2024 13:05:00");
  EXPECT_EQ(a.entry.PreviewTime(TimeKind::Write), "29.02.2024 13:05:00");
  EXPECT_EQ(b.entry.CurrentTime(TimeKind::Access), "14.11.2023 23:13:20");
  EXPECT_EQ(b.entry.PreviewTime(TimeKind::Write), b.entry.CurrentTime(TimeKind::Write));
  EXPECT_EQ(b.entry.PendingWrite, false);
  EXPECT_TRUE(testing::LStat(ctrl_.JournalFile).st_size > 0);  // the journal stays
}

// A folder of the tree swapped for a link to another folder between the reading and the writing
// (and again before the undo): the entries below it fail, and nothing outside the tree changes.
TEST_F(UndoApplyTest, AFolderSwappedForALinkDuringTheRunFailsItsEntriesAndTouchesNothingOutside) {
  tree_.Folder("data");
  tree_.Folder("data/sub");
  tree_.Folder("outside");
  const Times old{{1600000000, 0}, {1600000001, 0}};
  for (const char* name : {"data/a.txt", "data/sub/f.txt", "outside/f.txt"}) {
    const std::string path = tree_.File(name, name);
    testing::SetItemTimes(path, old.first.seconds, old.second.seconds);
  }
  AddFolder(catalogue_, tree_.Path("data"), de_);
  ctrl_.SimpleChange({false, false, true}, {"", "", "01.03.2024 10:00:00"});
  ctrl_.JournalFile = tree_.Path("state/last-apply.journal");

  const ApplySnapshot snapshot = ctrl_.TakeApplySnapshot();
  // The swap: sub moves away and a link to the outside folder takes its name.
  ASSERT_EQ(rename(tree_.Path("data/sub").c_str(), tree_.Path("sub-moved").c_str()), 0);
  tree_.Link("data/sub", tree_.Path("outside"));
  const ApplyResult result = ctrl_.WriteApplySnapshot(snapshot);
  const std::string report = ctrl_.FinishApply(snapshot, result);

  const FileInstant written{1709283600, 0};
  EXPECT_EQ(TimesOf(tree_.Path("outside/f.txt")), old);
  EXPECT_EQ(TimesOf(tree_.Path("sub-moved/f.txt")), old);
  EXPECT_EQ(TimesOf(tree_.Path("data/a.txt")).second, written);
  EXPECT_NE(report.find(tree_.Path("data/sub/f.txt") + ": changed during the run"),
            std::string::npos)
      << report;
  EXPECT_EQ(result.written + 1, result.visited);

  // Undo goes down the same folders: the link is no way out either.
  testing::SetItemTimes(tree_.Path("outside/f.txt"), 5, 6);
  ctrl_.UndoLastApply();
  EXPECT_EQ(TimesOf(tree_.Path("outside/f.txt")), (Times{{5, 0}, {6, 0}}));
  EXPECT_EQ(TimesOf(tree_.Path("data/a.txt")), old);
}

// Entries added through a linked folder carry the real folders' paths, which writes go down.
TEST_F(UndoApplyTest, EntriesAddedThroughALinkedFolderAreWrittenUnderTheRealFolder) {
  tree_.Folder("real");
  tree_.Folder("real/inner");
  const std::string file = tree_.File("real/a.txt", "a");
  const std::string inner = tree_.File("real/inner/b.txt", "b");
  tree_.Link("linked", tree_.Path("real"));
  CatalogueNode* entry = AddFileEntry(tree_.Path("linked/a.txt"), catalogue_, de_);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->entry.FullPath(), file);
  AddFolder(catalogue_, tree_.Path("linked/./inner"), de_);
  ASSERT_EQ(catalogue_.TopLevel().size(), 2u);
  EXPECT_EQ(catalogue_.TopLevel()[1]->entry.FullPath(), tree_.Path("real/inner"));
  ctrl_.SimpleChange({false, false, true}, {"", "", "01.03.2024 10:00:00"});
  EXPECT_EQ(ctrl_.ApplyChanges(), "total file: 3; success changed file: 3;success rate: 100,00%");
  EXPECT_EQ(TimesOf(file).second, (FileInstant{1709283600, 0}));
  EXPECT_EQ(TimesOf(inner).second, (FileInstant{1709283600, 0}));
}

// Without a journal file of its own the controller keeps the undo history: every apply that
// writes something adds a journal, one that writes nothing adds none, and undo steps back one
// apply at a time, newest first, taking each out of the history once undone.
TEST_F(UndoApplyTest, TheHistoryTakesEveryApplyThatWritesAndUndoStepsBackNewestFirst) {
  const Times before{{1700000000, 1}, {1700000002, 999999999}};
  CatalogueNode& a = AddFile("a.txt", before);
  ctrl_.HistoryFolder = tree_.Path("state");
  const auto historySize = [&] { return ListHistory(ctrl_.HistoryFolder).size(); };

  a.entry.SetPreviewTime(TimeKind::Write, "01.03.2024 10:00:00");
  ctrl_.ApplyChanges();
  const Times first{before.first, {1709283600, 0}};
  EXPECT_EQ(TimesOf(a.entry.FullPath()), first);
  EXPECT_FALSE(ctrl_.LastJournal.empty());
  EXPECT_EQ(historySize(), 1u);

  ctrl_.ApplyChanges();  // nothing to change
  EXPECT_TRUE(ctrl_.LastJournal.empty());
  a.entry.SetPreviewTime(TimeKind::Create, "01.01.2000");  // a creation time fails the entry
  a.entry.SetPreviewTime(TimeKind::Write, "02.03.2024 10:00:00");
  ctrl_.ApplyChanges();
  EXPECT_EQ(TimesOf(a.entry.FullPath()), first);
  EXPECT_EQ(historySize(), 1u);

  a.entry.SetPreviewTime(TimeKind::Create, a.entry.CurrentTime(TimeKind::Create));
  ctrl_.ApplyChanges();
  EXPECT_EQ(historySize(), 2u);
  ASSERT_TRUE(ctrl_.NextUndo());
  EXPECT_EQ(ctrl_.NextUndo()->file, ctrl_.LastJournal);
  EXPECT_EQ(ctrl_.NextUndo()->entries, 1u);

  EXPECT_EQ(ctrl_.UndoLastApply(), "total file: 1; success changed file: 1;success rate: 100,00%");
  EXPECT_EQ(TimesOf(a.entry.FullPath()), first);
  EXPECT_EQ(historySize(), 1u);
  ctrl_.UndoLastApply();
  EXPECT_EQ(TimesOf(a.entry.FullPath()), before);
  EXPECT_EQ(historySize(), 0u);
  EXPECT_FALSE(ctrl_.NextUndo());
  EXPECT_THROW(ctrl_.UndoLastApply(), JournalError);
}

TEST_F(UndoApplyTest, AJournalThatCannotBeWrittenStopsTheApplyBeforeAnyFileIsTouched) {
  const Times before{{1704870000, 111111111}, {1709208300, 123456789}};
  CatalogueNode& a = AddFile("a.txt", before);
  a.entry.SetPreviewTime(TimeKind::Write, "01.03.2024 10:00:00");
  ctrl_.JournalFile = tree_.File("plain") + "/last-apply.journal";
  try {
    ctrl_.ApplyChanges();
    ADD_FAILURE() << "applied without a journal";
  } catch (const JournalError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write the undo journal " + ctrl_.JournalFile),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(TimesOf(a.entry.FullPath()), before);
  EXPECT_EQ(a.entry.PreviewTime(TimeKind::Write), "01.03.2024 10:00:00");  // still pending

  ctrl_.JournalFile.clear();
  EXPECT_THROW(ctrl_.UndoLastApply(), JournalError);
}

TEST_F(UndoApplyTest, TheJournalKeepsOnlyTheEntriesTheApplyWrote) {
  CatalogueNode& ok = AddFile("ok.txt", {{100, 1}, {200, 2}});
  CatalogueNode& gone = AddFile("gone.txt", {{100, 1}, {200, 2}});
  CatalogueNode& create = AddFile("create.txt", {{100, 1}, {200, 2}});
  for (CatalogueNode* n : {&ok, &gone, &create})
    n->entry.SetPreviewTime(TimeKind::Write, "01.03.2024 10:00:00");
  create.entry.SetPreviewTime(TimeKind::Create, "01.01.2000");  // cannot be set: fails
  ASSERT_EQ(unlink(gone.entry.FullPath().c_str()), 0);          // not readable: not recorded
  ctrl_.JournalFile = tree_.Path("last-apply.journal");
  const std::string report = ctrl_.ApplyChanges();
  EXPECT_TRUE(report.starts_with("total file: 3; success changed file: 1;")) << report;
  const std::vector<JournalEntry> journal = LoadJournal(ctrl_.JournalFile);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].path, ok.entry.FullPath());
}

TEST(UndoJournal, WritesBackUnlessTheFileWasReplacedAndNamesEveryFailure) {
  const FileInstant b1{1000, 1}, b2{2000, 2};
  struct Case {
    const char* what;
    std::optional<FileInstant> recordedBirth;
    std::optional<FileInstant> currentBirth;  // nullopt: none kept
    bool exists;
    std::string refusal;
    const char* reason;  // nullptr: written
    bool creationSettable = false;
  };
  const Case cases[] = {
      {"same creation time", b1, b1, true, "", nullptr},
      {"no creation time recorded", std::nullopt, b2, true, "", nullptr},
      {"no creation time kept now", b1, std::nullopt, true, "", nullptr},
      {"replaced", b1, b2, true, "",
       "it was replaced after the apply (its creation time differs from the recorded one, and a "
       "creation time cannot be set on this file system); nothing was written"},
      {"gone", b1, b1, false, "", "No such file or directory"},
      {"refused", b1, b1, true, "Operation not permitted", "Operation not permitted"},
      // Where creation times can be set, a differing one is the apply's own change: written back.
      {"creation time changed where it can be set", b1, b2, true, "", nullptr, true},
      {"refused where it can be set", b1, b2, true, "Operation not permitted",
       "Operation not permitted", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeFileSystem fs(testing::FakeFileSystem::Backing::Memory);
    fs.refusal = c.refusal;
    if (c.creationSettable)
      fs.kind = platform::DecideFileSystemKind(0x65735546, "fuseblk", true);  // ntfs-3g
    if (c.exists) fs.items["/f"] = {c.currentBirth, {7, 7}, {8, 8}};
    const JournalEntry entry{"/f", c.recordedBirth, {1, 123456789}, {2, 987654321}};
    const UndoRun run = UndoJournal({entry}, fs);
    ASSERT_EQ(run.result.items.size(), 1u);
    EXPECT_EQ(run.result.visited, 1u);
    if (c.reason == nullptr) {
      EXPECT_EQ(run.result.items[0].status, ApplyStatus::Written);
      EXPECT_EQ(fs.items["/f"].access, entry.access);
      EXPECT_EQ(fs.items["/f"].write, entry.write);
      EXPECT_EQ(run.creationRestored[0], c.creationSettable);
      if (c.creationSettable) {
        EXPECT_EQ(fs.items["/f"].birth, c.recordedBirth);
      }
    } else {
      EXPECT_EQ(run.result.items[0].status, ApplyStatus::Failed);
      EXPECT_NE(run.result.items[0].reason.find(c.reason), std::string::npos)
          << run.result.items[0].reason;
      EXPECT_NE(UndoReport(run, RegionalSettings::German()).find("/f: " + std::string(c.reason)),
                std::string::npos);
      if (c.exists) {
        // Nothing of the entry is written, its creation time included.
        EXPECT_EQ(fs.items["/f"].write, (FileInstant{8, 8}));
        EXPECT_EQ(fs.items["/f"].birth, c.currentBirth);
      }
    }
  }
}

// Undo writes back dates of the years 1 to 9999 only, and looks at what the file system kept
// where it may keep another date: a journal naming year 0 or 10000 fails that entry unwritten; a
// date kept as another fails it too, and the times the item had are put back.
TEST(UndoJournal, RefusesDatesOutsideTheYearsAndDatesTheFileSystemCannotHold) {
  const platform::FileSystemKind ext4 = platform::DecideFileSystemKind(0xEF53, "ext4", false);
  const platform::FileSystemKind tmpfs = platform::DecideFileSystemKind(0x01021994, "tmpfs", false);
  const FileInstant fine{1'700'000'000, 5};
  const FileInstant y1850{-3'786'825'600, 0};  // 1850-01-01 00:00:00 UTC
  struct Case {
    const char* what;
    FileInstant access, write;
    const platform::FileSystemKind* kind;
    const char* reason;  // nullptr: written
    bool touched;        // something was written (and put back)
  };
  const std::vector<Case> cases = {
      {"year 0",
       fine,
       {-62'135'596'801, 0},
       &tmpfs,
       "the journal's write time @-62135596801.000000000 lies outside the years 1 to 9999; "
       "nothing was written",
       false},
      {"year 10000",
       {253'402'300'800, 0},
       fine,
       &tmpfs,
       "the journal's access time @253402300800.000000000 lies outside the years 1 to 9999; "
       "nothing was written",
       false},
      {"1850 kept as 1901 by ext4", fine, y1850, &ext4,
       "ext4 cannot hold the journal's write time 1850-01-01T00:00:00.000000000Z; the times it "
       "had were put back",
       true},
      {"1850 where it is kept", fine, y1850, &tmpfs, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeFileSystem fs(testing::FakeFileSystem::Backing::Memory);
    fs.kind = *c.kind;
    fs.earliest = c.kind == &ext4 ? -2'147'483'648 : std::numeric_limits<std::int64_t>::min();
    fs.items["/f"] = {std::nullopt, {7, 7}, {8, 8}};
    // Through a journal's text, as undo reads it.
    JournalText text;
    text.Add({"/f", std::nullopt, c.access, c.write});
    const UndoRun run = UndoJournal(ParseJournal(text.Text()), fs);
    ASSERT_EQ(run.result.items.size(), 1u);
    EXPECT_EQ(fs.Written().empty(), !c.touched);
    if (c.reason == nullptr) {
      EXPECT_EQ(run.result.written, 1u) << run.result.items[0].reason;
      EXPECT_EQ(fs.items["/f"].write, c.write);
    } else {
      EXPECT_EQ(run.result.written, 0u);
      EXPECT_EQ(run.result.items[0].reason, c.reason);
      EXPECT_EQ(fs.items["/f"].access, (FileInstant{7, 7}));
      EXPECT_EQ(fs.items["/f"].write, (FileInstant{8, 8}));
    }
  }
}

// On a real ext4, a journal's 1850 is kept as 1901-12-13: the undo of that entry fails and the
// item keeps the times it had.
TEST(UndoJournal, OnExt4ADateItCannotHoldFailsAndTheItemKeepsItsTimes) {
  testing::MountedImage ext4(testing::MountedImage::Kind::Ext4);
  STAMPWRIGHT_SKIP_UNLESS_MOUNTED(ext4);
  const std::string file = ext4.File("a.txt");
  const std::string other = ext4.File("b.txt");
  for (const std::string& p : {file, other})
    testing::SetItemTimes(p, 1'600'000'000, 1'600'000'001, 3, 4);
  const UndoRun run = UndoJournal({{file, std::nullopt, {1'000'000'000, 1}, {-3'786'825'600, 0}},
                                   {other, std::nullopt, {1'000'000'000, 1}, {-2'147'483'648, 0}}},
                                  platform::RealFileSystem());
  ASSERT_EQ(run.result.items.size(), 2u);
  EXPECT_EQ(run.result.items[0].reason,
            "ext4 cannot hold the journal's write time 1850-01-01T00:00:00.000000000Z; the times "
            "it had were put back");
  EXPECT_EQ(TimesOf(file), (Times{{1'600'000'000, 3}, {1'600'000'001, 4}}));
  // The first second ext4 holds is written back.
  EXPECT_EQ(run.result.items[1].status, ApplyStatus::Written) << run.result.items[1].reason;
  EXPECT_EQ(TimesOf(other), (Times{{1'000'000'000, 1}, {-2'147'483'648, 0}}));
  EXPECT_TRUE(UndoReport(run, RegionalSettings::German())
                  .starts_with("total file: 2; success changed file: 1;"));
}

TEST(UndoJournal, ACancelStopsAfterTheEntryBeingWritten) {
  testing::FakeFileSystem fs(testing::FakeFileSystem::Backing::Memory);
  std::vector<JournalEntry> entries;
  for (const char* p : {"/a", "/b", "/c"}) {
    fs.items[p] = {std::nullopt, {7, 7}, {8, 8}};
    entries.push_back({p, std::nullopt, {1, 1}, {2, 2}});
  }
  const UndoRun run = UndoJournal(entries, fs, [](std::size_t done) { return done < 2; });
  EXPECT_TRUE(run.result.cancelled);
  EXPECT_EQ(run.result.visited, 2u);
  EXPECT_EQ(fs.items["/b"].write, (FileInstant{2, 2}));
  EXPECT_EQ(fs.items["/c"].write, (FileInstant{8, 8}));
  EXPECT_NE(UndoReport(run, RegionalSettings::German()).find("Cancelled: 1 checked entry"),
            std::string::npos);
}

}  // namespace
}  // namespace stampwright
