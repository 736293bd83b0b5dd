#include "core/catalogue/streamed_apply.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/apply_journal.h"
#include "core/catalogue/times_as_read.h"
#include "core/changers/copy_from_other_date.h"
#include "core/changers/copy_from_related_files.h"
#include "core/changers/piece_change.h"
#include "core/changers/related_files_index.h"
#include "core/changers/simple_change.h"
#include "core/controller/list_controller.h"
#include "core/platform/whole_file.h"
#include "support/fake_file_system.h"
#include "support/journal_text.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

// Times given as local wall-clock texts.
PerKind<GivenTime> Given(const PerKind<std::string>& texts) {
  PerKind<GivenTime> times;
  for (const TimeKind kind : kTimeKinds) times[kind].text = texts[kind];
  return times;
}

using testing::FakeFileSystem;
using testing::SetItemTimes;
using testing::TempTree;

// The real file system, but the writes of some items fail (as a file held by another program, or
// one deleted meanwhile, would), and each write may take a while.
class FailingFileSystem : public FakeFileSystem {
 public:
  std::function<bool(const std::string&)> refuses = [](const std::string&) { return false; };

  bool SetTimes(const std::string& path, const std::optional<FileInstant>& access,
                const std::optional<FileInstant>& write, std::string& reason) override {
    if (refuses(path)) {
      reason = "refused for the test";
      return false;
    }
    return FakeFileSystem::SetTimes(path, access, write, reason);
  }
};

// A change as the window makes it on its whole list, and the same for the batches of a stream.
struct Change {
  std::string name;
  std::function<void(Catalogue& whole, const RegionalSettings&)> onWhole;
  // A new change for each run (copy-related holds its search).
  std::function<BatchChange(const RegionalSettings&)> forBatches;
  bool inWalkOrder = false;  // its batches must be changed one after another
};

// What a run leaves: the report (or the error), the journal, and the times of every item.
struct Outcome {
  std::string report;
  std::string error;
  std::string journal;  // "(none)" when there is no journal file
  std::map<std::string, std::array<std::int64_t, 4>> times;
};

// How a streamed run is spread: threads that read, change and write, and the batches.
struct Threads {
  unsigned read, change, write;
  std::size_t firstBatch, maxBatch, underWay;
  bool readAllFirst = false;
};

class StreamedApplyTest : public ::testing::Test {
 protected:
  testing::ScopedTimeZone zone_{"Europe/Berlin"};
  RegionalSettings de_ = RegionalSettings::German();
  TempTree t_;
  std::vector<std::string> items_;  // everything the runs may change, in any order
  std::map<std::string, std::array<struct timespec, 2>> original_;
  std::vector<StreamPath> paths_;
  std::string journal_;

  // top/ with folders of files (one pair of hard links across folders), a file on its own, a
  // missing path, and other/ with same-named files for copy-related.
  void SetUp() override {
    const std::string top = t_.Folder("top");
    int n = 0;
    for (const char* folder : {"top/d1", "top/d2", "top/d2/deep", "top/d3"}) {
      items_.push_back(t_.Folder(folder));
      for (int i = 0; i < 9; ++i) {
        const std::string file =
            t_.File(std::string(folder) + "/f" + std::to_string(i) + ".txt", "x");
        SetItemTimes(file, 1'600'000'000 + n * 3607, 1'500'000'000 + n * 86'399, n, 999 - n);
        items_.push_back(file);
        ++n;
      }
    }
    const std::string linked = t_.Path("top/d3/linked");
    ASSERT_EQ(link(t_.Path("top/d1/f1.txt").c_str(), linked.c_str()), 0);
    items_.push_back(linked);
    items_.push_back(top);
    const std::string alone = t_.File("alone.txt");
    SetItemTimes(alone, 1'234'567'890, 1'234'567'891, 5, 6);
    items_.push_back(alone);
    t_.Folder("other");
    t_.Folder("other/x");
    for (const char* f : {"other/f1.txt", "other/x/f1.txt", "other/x/f5.txt", "other/d2"}) {
      SetItemTimes(t_.File(f), 1'111'111'111, 1'222'222'222);
    }
    // Folders with access times in the future: listing them changes nothing, so that every run
    // finds the same times.
    const std::int64_t later = time(nullptr) + 86400;
    for (const std::string& item : items_) {
      struct stat st = testing::LStat(item);
      if (S_ISDIR(st.st_mode)) SetItemTimes(item, later, 1'400'000'000);
    }
    for (const char* f : {"other", "other/x"}) SetItemTimes(t_.Path(f), later, 1'400'000'000);
    for (const std::string& item : items_) {
      const struct stat st = testing::LStat(item);
      original_[item][0] = st.st_atim;
      original_[item][1] = st.st_mtim;
    }
    paths_ = {{top, StreamPath::Kind::Folder},
              {alone, StreamPath::Kind::Item},
              {t_.Path("missing"), StreamPath::Kind::Missing}};
    journal_ = t_.Path("state/undo.journal");
  }

  std::map<std::string, std::array<std::int64_t, 4>> Times() const {
    std::map<std::string, std::array<std::int64_t, 4>> times;
    for (const std::string& item : items_) {
      const struct stat st = testing::LStat(item);
      times[item] = {st.st_atim.tv_sec, st.st_atim.tv_nsec, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    }
    return times;
  }

  // Puts every time back and removes the journal, for the next run.
  void Restore() {
    for (const auto& [item, times] : original_)
      ASSERT_EQ(utimensat(AT_FDCWD, item.c_str(), times.data(), AT_SYMLINK_NOFOLLOW), 0) << item;
    unlink(journal_.c_str());
  }

  Outcome Finish(Outcome outcome) {
    try {
      outcome.journal = platform::ReadWholeFile(journal_);
    } catch (const std::runtime_error&) {
      outcome.journal = "(none)";
    }
    outcome.times = Times();
    Restore();
    return outcome;
  }

  // As before streams: everything read into one list, changed, then applied on one thread with
  // the times the read found. cancelAfter: the run is cancelled once that many were visited.
  Outcome RunWhole(const Change& change, platform::FileSystem& fs,
                   std::optional<std::size_t> cancelAfter = std::nullopt) {
    Outcome outcome;
    Catalogue list;
    TimesAsRead kept;
    for (const StreamPath& p : paths_) {
      if (p.kind == StreamPath::Kind::Item) AddFileEntry(p.path, list, de_);
      if (p.kind != StreamPath::Kind::Folder) continue;
      FolderTree tree = ReadFolderTree(p.path, de_, {}, &kept);
      AttachFolderTree(list, tree);
    }
    ListController ctrl(list, de_, fs);
    ctrl.JournalFile = journal_;
    ctrl.JournalTimes = &kept;
    try {
      change.onWhole(list, de_);
      outcome.report = ctrl.ApplyChanges(
          [&](std::size_t visited) { return !cancelAfter || visited < *cancelAfter; });
    } catch (const std::exception& e) {
      outcome.error = e.what();
    }
    return Finish(std::move(outcome));
  }

  // The same through a stream. cancelAt: progress asks to stop once that many were visited; the
  // number visited in the end is told in visited.
  Outcome RunStreamed(const Change& change, platform::FileSystem& fs, const Threads& threads,
                      std::optional<std::size_t> cancelAt = std::nullopt,
                      std::size_t* visited = nullptr) {
    Outcome outcome;
    StreamedApplyOptions options;
    options.journalFile = journal_;
    options.writeThreads = threads.write;
    options.changeThreads = change.inWalkOrder ? 0 : threads.change;
    options.firstBatch = threads.firstBatch;
    options.maxBatch = threads.maxBatch;
    options.batchesUnderWay = threads.underWay;
    options.readAllFirst = threads.readAllFirst;
    try {
      TreeStream stream(paths_, de_, threads.read);
      stream.SetLimits({3, 2});
      const BatchChange batchChange = change.forBatches(de_);
      const ApplyTally tally =
          StreamedApply(stream, batchChange, de_, fs, options,
                        [&](std::size_t done) { return !cancelAt || done < *cancelAt; });
      outcome.report = tally.Report(de_);
      if (visited) *visited = tally.visited;
    } catch (const std::exception& e) {
      outcome.error = e.what();
    }
    return Finish(std::move(outcome));
  }

  static void ExpectSame(const Outcome& streamed, const Outcome& whole) {
    EXPECT_EQ(streamed.error, whole.error);
    EXPECT_EQ(streamed.report, whole.report);
    EXPECT_EQ(testing::WithoutAppliedAt(streamed.journal),
              testing::WithoutAppliedAt(whole.journal));
    EXPECT_EQ(streamed.times, whole.times);
  }

  std::vector<Change> Changes() const {
    const PerKind<bool> write{false, false, true};
    const PerKind<bool> accessWrite{false, true, true};
    const std::string other = t_.Path("other");
    return {
        {"set",
         [=](Catalogue& list, const RegionalSettings& s) {
           SimpleChange(list, s, accessWrite, Given({"", "01.03.2024 10:00:00", "29.02.2024"}));
         },
         [=](const RegionalSettings& s) -> BatchChange {
           return [=](Catalogue& batch) {
             SimpleChange(batch, s, accessWrite, Given({"", "01.03.2024 10:00:00", "29.02.2024"}));
           };
         }},
        {"shift",
         [=](Catalogue& list, const RegionalSettings& s) {
           PieceChange(list, s, accessWrite,
                       {KindShift{}, {false, "0,0,1,0,0,0"}, {true, "1,2,0,3,4,5"}});
         },
         [=](const RegionalSettings& s) -> BatchChange {
           return [=, &s](Catalogue& batch) {
             PieceChange(batch, s, accessWrite,
                         {KindShift{}, {false, "0,0,1,0,0,0"}, {true, "1,2,0,3,4,5"}});
           };
         }},
        {"copy-other",
         [=](Catalogue& list, const RegionalSettings&) {
           CopyFromOtherDate(list, accessWrite,
                             {TimeKind::Create, TimeKind::Write, TimeKind::Access});
         },
         [=](const RegionalSettings&) -> BatchChange {
           return [=](Catalogue& batch) {
             CopyFromOtherDate(batch, accessWrite,
                               {TimeKind::Create, TimeKind::Write, TimeKind::Access});
           };
         }},
        {"copy-related",
         [=](Catalogue& list, const RegionalSettings& s) {
           CopyFromRelatedFiles(list, s, write, other);
         },
         [=](const RegionalSettings& s) -> BatchChange {
           auto index = std::make_shared<RelatedFilesIndex>(other);
           return [=, &s](Catalogue& batch) { index->Give(batch, s, write); };
         },
         true},
    };
  }
};

const Threads kThreadings[] = {
    {0, 0, 1, 1, 1, 1},        // everything on as few threads as can be, one entry a batch
    {2, 2, 2, 4, 16, 3},       // batches that grow, changed and written on two threads
    {3, 0, 3, 1000, 1000, 6},  // one batch for everything
    {1, 2, 2, 3, 7, 2, true},  // every entry read and changed before the first is written
};

TEST_F(StreamedApplyTest, GivesTheResultsReportJournalAndTimesOfTheWholeListApplied) {
  FailingFileSystem fs;
  // Some writes fail: they are named in the report and left out of the journal.
  fs.refuses = [](const std::string& path) {
    return path.ends_with("3.txt") || path.ends_with("f5.txt");
  };
  for (const Change& change : Changes()) {
    SCOPED_TRACE(change.name);
    const Outcome whole = RunWhole(change, fs);
    ASSERT_TRUE(whole.error.empty()) << whole.error;
    ASSERT_NE(whole.report.find("refused for the test"), std::string::npos) << whole.report;
    ASSERT_NE(whole.journal.find(t_.Path("top/")), std::string::npos) << whole.journal;
    for (const Threads& threads : kThreadings) {
      SCOPED_TRACE("threads " + std::to_string(threads.read) + "/" +
                   std::to_string(threads.change) + "/" + std::to_string(threads.write) +
                   ", batches " + std::to_string(threads.maxBatch));
      ExpectSame(RunStreamed(change, fs, threads), whole);
    }
  }
}

TEST_F(StreamedApplyTest, AFailingEntryOfEveryKindIsReportedAsTheWholeApplyReportsIt) {
  // A creation time cannot be set: every entry fails, more than the report names one by one, and
  // the journal keeps nothing.
  const PerKind<bool> createWrite{true, false, true};
  const Change create{
      "create",
      [&](Catalogue& list, const RegionalSettings& s) {
        SimpleChange(list, s, createWrite, Given({"01.01.2001", "", "02.02.2002"}));
      },
      [&](const RegionalSettings& s) -> BatchChange {
        return [&, s](Catalogue& batch) {
          SimpleChange(batch, s, createWrite, Given({"01.01.2001", "", "02.02.2002"}));
        };
      }};
  FakeFileSystem fs;
  const Outcome whole = RunWhole(create, fs);
  if (whole.report.find("and ") == std::string::npos)
    GTEST_SKIP() << "this file system keeps no creation times: nothing fails";
  for (const Threads& threads : kThreadings) ExpectSame(RunStreamed(create, fs, threads), whole);
}

TEST_F(StreamedApplyTest, ACancelVisitsTheFirstEntriesAndReportsTheRestAsTheWholeApplyDoes) {
  FailingFileSystem slow;
  slow.writeDelay = std::chrono::milliseconds(2);
  slow.refuses = [](const std::string& path) { return path.ends_with("f0.txt"); };
  for (const Change& change : Changes()) {
    SCOPED_TRACE(change.name);
    std::size_t visited = 0;
    const Outcome streamed = RunStreamed(change, slow, {2, 2, 2, 2, 4, 3}, 6, &visited);
    ASSERT_GE(visited, 6u);
    ASSERT_NE(streamed.report.find("Cancelled: "), std::string::npos) << streamed.report;
    // The whole apply stopped after just as many entries.
    ExpectSame(streamed, RunWhole(change, slow, visited));
  }
}

TEST_F(StreamedApplyTest, AChangeThatFailsInALaterBatchLeavesEveryTimeAsItWas) {
  // A change that, like a shift past the year 9999, looks at every entry before it changes any
  // and fails on one that comes late in walk order: batches before it are written first, and
  // set back.
  const std::string late = t_.Path("top/d3/f8.txt");
  const PerKind<bool> write{false, false, true};
  const auto failOn = [late](Catalogue& list) {
    list.Walk([&](const CatalogueNode& node) {
      if (node.entry.FullPath() == late)
        throw std::range_error("Write time of " + late + ": too late; nothing was changed");
    });
  };
  const Change failing{"failing",
                       [&](Catalogue& list, const RegionalSettings& s) {
                         failOn(list);
                         SimpleChange(list, s, write, Given({"", "", "01.03.2024 10:00:00"}));
                       },
                       [&](const RegionalSettings& s) -> BatchChange {
                         return [&, s](Catalogue& batch) {
                           failOn(batch);
                           SimpleChange(batch, s, write, Given({"", "", "01.03.2024 10:00:00"}));
                         };
                       }};
  FakeFileSystem fs;
  const Outcome whole = RunWhole(failing, fs);
  ASSERT_NE(whole.error.find("nothing was changed"), std::string::npos) << whole.error;
  ASSERT_EQ(whole.journal, "(none)");
  for (const Threads& threads : kThreadings) {
    const std::size_t writtenBefore = fs.Written().size();
    ExpectSame(RunStreamed(failing, fs, threads), whole);
    if (threads.maxBatch < 10 && !threads.readAllFirst) {
      EXPECT_GT(fs.Written().size(), writtenBefore) << "nothing was written before the failure";
    }
  }
  // A real shift that leaves the calendar fails the same way (here in the first batch).
  const PerKind<KindShift> shift{KindShift{}, KindShift{}, {true, "9000,0,0,0,0,0"}};
  const Change far{
      "far",
      [&](Catalogue& list, const RegionalSettings& s) { PieceChange(list, s, write, shift); },
      [&](const RegionalSettings& s) -> BatchChange {
        return [&](Catalogue& batch) { PieceChange(batch, s, write, shift); };
      }};
  const Outcome wholeFar = RunWhole(far, fs);
  ASSERT_NE(wholeFar.error.find("nothing was changed"), std::string::npos) << wholeFar.error;
  ExpectSame(RunStreamed(far, fs, kThreadings[1]), wholeFar);
}

TEST_F(StreamedApplyTest, AJournalThatCannotBeWrittenStopsBeforeAnyFileIsWritten) {
  journal_ = t_.File("plain") + "/undo.journal";
  FakeFileSystem fs;
  const Change set = Changes()[0];
  const Outcome whole = RunWhole(set, fs);
  ASSERT_NE(whole.error.find("Nothing was changed."), std::string::npos) << whole.error;
  for (const Threads& threads : kThreadings) ExpectSame(RunStreamed(set, fs, threads), whole);
  EXPECT_TRUE(fs.Written().empty());
}

TEST_F(StreamedApplyTest, PathsInsideOneAnotherAreReadWholeBeforeTheFirstWrite) {
  // The file inside the folder is shifted once, from the time it had before the apply.
  paths_.push_back({t_.Path("top/d2/f4.txt"), StreamPath::Kind::Item});
  paths_.push_back({t_.Path("top/d2"), StreamPath::Kind::Folder});
  ASSERT_TRUE(PathsOverlap(paths_));
  FakeFileSystem fs;
  const Change shift = Changes()[1];
  const Outcome whole = RunWhole(shift, fs);
  ExpectSame(RunStreamed(shift, fs, {2, 2, 2, 2, 4, 3, true}), whole);
}

}  // namespace
}  // namespace stampwright
