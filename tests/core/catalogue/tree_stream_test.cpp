#include "core/catalogue/tree_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/add_files.h"
#include "core/catalogue/times_as_read.h"
#include "core/platform/directory_reader.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

using testing::RunWithoutOverridingPermissions;
using testing::SetItemTimes;
using testing::TempTree;

// What a read gives for one entry, and the times it keeps for the journal (nullopt: the journal
// reads the item again).
struct ReadEntry {
  std::string path, name, ext, type, fileSize;
  std::array<std::string, 3> current, preview;
  std::optional<platform::ItemTimes> kept;
};

bool SameTimes(const platform::ItemTimes& a, const platform::ItemTimes& b) {
  return a.birth == b.birth && a.access == b.access && a.write == b.write;
}

ReadEntry EntryOf(const FileEntry& e) {
  ReadEntry r{e.FullPath(), e.FileName(), e.FileExt(), e.FileType(), {}, {}, {}, {}};
  // A folder's total is made after its subtree, which a stream does not wait for.
  if (!e.IsFolder()) r.fileSize = e.FileSize();
  for (const TimeKind t : kTimeKinds) {
    r.current[static_cast<std::size_t>(t)] = e.CurrentTime(t);
    r.preview[static_cast<std::size_t>(t)] = e.PreviewTime(t);
  }
  return r;
}

struct Read {
  std::vector<ReadEntry> entries;
  std::vector<PathStreamed> paths;
};

// As the window and the command line read paths before this stream: AddFileEntry for an item,
// ReadFolderTree (keeping the times) for a folder, everything into one list.
Read ReadWhole(const std::vector<StreamPath>& paths, const RegionalSettings& settings) {
  Read read;
  Catalogue list;
  TimesAsRead kept;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    PathStreamed& p = read.paths.emplace_back();
    p.index = i;
    switch (paths[i].kind) {
      case StreamPath::Kind::Missing:
        break;
      case StreamPath::Kind::Item:
        p.found = AddFileEntry(paths[i].path, list, settings) != nullptr;
        p.summary.entries = p.found ? 1 : 0;
        break;
      case StreamPath::Kind::Folder: {
        p.found = ReadFileEntry(paths[i].path, settings).has_value();
        FolderTree tree = ReadFolderTree(paths[i].path, settings, {}, &kept);
        p.summary = tree.summary;
        AttachFolderTree(list, tree);
        break;
      }
    }
  }
  TimesAsRead::Follower follower(kept);
  list.Walk([&](const CatalogueNode& node) {
    ReadEntry& e = read.entries.emplace_back(EntryOf(node.entry));
    if (const platform::ItemTimes* t = follower.Find(e.path)) e.kept = *t;
  });
  return read;
}

Read ReadStreamed(const std::vector<StreamPath>& paths, const RegionalSettings& settings,
                  unsigned threads, std::size_t batchSize, TreeStream::Limits limits) {
  Read read;
  TreeStream stream(paths, settings, threads,
                    [&](const PathStreamed& p) { read.paths.push_back(p); });
  stream.SetLimits(limits);
  EntryBatch batch;
  while (stream.Next(batch, batchSize)) {
    EXPECT_LE(batch.Size(), batchSize);
    for (std::size_t i = 0; i < batch.Size(); ++i) {
      EXPECT_TRUE(batch.nodes[i]->checked);
      ReadEntry& e = read.entries.emplace_back(EntryOf(batch.nodes[i]->entry));
      if (batch.listed[i]) e.kept = batch.times[i];
    }
    batch.Clear();
  }
  EXPECT_EQ(stream.HandedOver(), read.entries.size());
  EXPECT_FALSE(stream.Next(batch, batchSize));  // stays at its end
  return read;
}

// keptToo: also where the times for the journal come from. Paths that overlap give a whole read
// the times of an item's other reading, which is the same reading when nothing writes between.
void ExpectSameRead(const Read& streamed, const Read& whole, bool keptToo = true) {
  ASSERT_EQ(streamed.entries.size(), whole.entries.size());
  for (std::size_t i = 0; i < whole.entries.size(); ++i) {
    const ReadEntry& s = streamed.entries[i];
    const ReadEntry& w = whole.entries[i];
    EXPECT_EQ(s.path, w.path) << i;
    EXPECT_EQ(s.name, w.name) << s.path;
    EXPECT_EQ(s.ext, w.ext) << s.path;
    EXPECT_EQ(s.type, w.type) << s.path;
    EXPECT_EQ(s.fileSize, w.fileSize) << s.path;
    EXPECT_EQ(s.current, w.current) << s.path;
    EXPECT_EQ(s.preview, w.preview) << s.path;
    if (!keptToo) continue;
    ASSERT_EQ(s.kept.has_value(), w.kept.has_value()) << s.path;
    if (s.kept) {
      EXPECT_TRUE(SameTimes(*s.kept, *w.kept)) << s.path;
    }
  }
  ASSERT_EQ(streamed.paths.size(), whole.paths.size());
  for (std::size_t i = 0; i < whole.paths.size(); ++i) {
    const PathStreamed& s = streamed.paths[i];
    const PathStreamed& w = whole.paths[i];
    EXPECT_EQ(s.index, i);
    EXPECT_EQ(s.found, w.found) << i;
    EXPECT_EQ(s.summary.entries, w.summary.entries) << i;
    EXPECT_EQ(s.summary.foldersUnreadable, w.summary.foldersUnreadable) << i;
    EXPECT_EQ(s.summary.itemsVanished, w.summary.itemsVanished) << i;
    EXPECT_EQ(s.summary.itemsUnreadable, w.summary.itemsUnreadable) << i;
    EXPECT_EQ(s.summary.firstProblems, w.summary.firstProblems) << i;
  }
}

class TreeStreamTest : public ::testing::Test {
 protected:
  testing::ScopedTimeZone zone_{"Europe/Berlin"};
  RegionalSettings settings_ = RegionalSettings::German();
  TempTree t_;

  // Folders at several depths, hidden and empty ones, a link, and times of their own.
  std::string MakeTree() {
    const std::string top = t_.Folder("top");
    t_.Folder("top/sub");
    t_.Folder("top/sub/deeper");
    t_.Folder("top/empty");
    t_.Folder("top/.hidden");
    int n = 0;
    for (const char* f : {"top/a.txt", "top/b.tar.gz", "top/.dot", "top/sub/c", "top/sub/deeper/d",
                          "top/.hidden/e", "top/sub/f.jpg"}) {
      const std::string path = t_.File(f, std::string(static_cast<std::size_t>(n), 'x'));
      SetItemTimes(path, 1'600'000'000 + n * 3600, 1'500'000'000 + n * 86400, n, n * 7);
      ++n;
    }
    t_.Link("top/link", "a.txt");
    // Folder access times in the future: listing a folder then leaves them as they are, so that
    // two reads find the same times.
    const std::int64_t later = time(nullptr) + 86400;
    for (const char* f : {"top/sub/deeper", "top/sub", "top/empty", "top/.hidden", "top"})
      SetItemTimes(t_.Path(f), later, 1'400'000'000);
    return top;
  }
};

TEST_F(TreeStreamTest, HandsOverWhatAWholeReadGivesInWalkOrderWhateverTheThreadsAndBatches) {
  const std::string top = MakeTree();
  t_.Folder("other");
  t_.Folder("other/in");
  t_.File("other/in/z");
  SetItemTimes(t_.Path("other/in"), time(nullptr) + 86400, 1);
  const std::vector<StreamPath> paths = {
      {top, StreamPath::Kind::Folder},
      {t_.File("alone.txt", "abc"), StreamPath::Kind::Item},
      {t_.Path("missing"), StreamPath::Kind::Missing},
      {t_.Path("gone"), StreamPath::Kind::Item},          // vanished before it was read
      {t_.Path("other/"), StreamPath::Kind::Folder},      // names no item: its items at the top
      {t_.Path("other/in/z"), StreamPath::Kind::Folder},  // became a file
  };
  const Read whole = ReadWhole(paths, settings_);
  ASSERT_EQ(whole.entries.size(), 13u + 1u + 2u + 1u);
  // Paths inside one another are read as a whole read reads them too.
  const std::vector<StreamPath> overlapping = {{top, StreamPath::Kind::Folder},
                                               {t_.Path("top/sub/c"), StreamPath::Kind::Item},
                                               {top + "/", StreamPath::Kind::Folder},
                                               {t_.Path("top/sub"), StreamPath::Kind::Folder}};
  const Read wholeOverlapping = ReadWhole(overlapping, settings_);

  struct Case {
    unsigned threads;
    std::size_t batch;
    TreeStream::Limits limits;
  };
  const Case cases[] = {
      {0, 1, {}},      // listed on the calling thread, when needed
      {1, 5, {1, 1}},  // one thread, almost no read-ahead
      {3, 1000, {}},   // several threads, one batch for everything
      {2, 3, {4, 2}},  // batches that end anywhere in a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("threads " + std::to_string(c.threads) + ", batch " + std::to_string(c.batch));
    ExpectSameRead(ReadStreamed(paths, settings_, c.threads, c.batch, c.limits), whole);
    ExpectSameRead(ReadStreamed(overlapping, settings_, c.threads, c.batch, c.limits),
                   wholeOverlapping, false);
  }
}

TEST_F(TreeStreamTest, FoldersThatCannotBeReadAreNamedWhereAWholeReadNamesThem) {
  const std::string top = t_.Folder("top");
  for (const char* f : {"top/1", "top/2", "top/3"}) t_.Folder(f);
  t_.File("top/1/x");
  t_.Folder("top/2/closed");
  t_.File("top/2/closed/inside");
  t_.Folder("top/names-only");  // listable, but its items' times cannot be read
  t_.File("top/names-only/item");
  t_.Folder("top/3/closed-too");
  chmod(t_.Path("top/2/closed").c_str(), 0);
  chmod(t_.Path("top/3/closed-too").c_str(), 0);
  chmod(t_.Path("top/names-only").c_str(), 0444);
  const std::int64_t later = time(nullptr) + 86400;
  for (const char* f : {"top/1", "top/2", "top/3", "top/names-only", "top"})
    SetItemTimes(t_.Path(f), later, 1);

  // The threads a stream starts take the permissions of the thread that starts it.
  RunWithoutOverridingPermissions([&] {
    const std::vector<StreamPath> paths = {{top, StreamPath::Kind::Folder},
                                           {t_.Path("top/2/closed"), StreamPath::Kind::Folder}};
    const Read whole = ReadWhole(paths, settings_);
    ASSERT_EQ(whole.paths[0].summary.foldersUnreadable, 2u);
    ASSERT_EQ(whole.paths[0].summary.itemsUnreadable, 1u);
    ASSERT_EQ(whole.paths[1].summary.firstProblems,
              std::vector<std::string>{t_.Path("top/2/closed/") + ": Permission denied"});
    for (const unsigned threads : {0u, 2u})
      ExpectSameRead(ReadStreamed(paths, settings_, threads, 2, {}), whole);
  });
}

TEST_F(TreeStreamTest, AnItemMetAgainUnderAnotherNameKeepsTheTimesItWasFirstReadWith) {
  t_.Folder("top");
  t_.Folder("top/x");
  t_.Folder("top/y");
  const std::string first = t_.File("top/x/f");
  const std::string second = t_.Path("top/y/g");
  const std::string third = t_.Path("outside");
  ASSERT_EQ(link(first.c_str(), second.c_str()), 0);
  ASSERT_EQ(link(first.c_str(), third.c_str()), 0);
  SetItemTimes(first, 1'600'000'000, 1'600'000'000, 1, 2);
  const std::int64_t later = time(nullptr) + 86400;
  for (const char* f : {"top/x", "top/y", "top"}) SetItemTimes(t_.Path(f), later, 1);
  const std::vector<StreamPath> paths = {{t_.Path("top"), StreamPath::Kind::Folder},
                                         {third, StreamPath::Kind::Item}};
  const Read whole = ReadWhole(paths, settings_);

  // One entry at a time, each folder listed only when it is needed: the item's times change
  // (as an apply of the first name would change them) before its second name is listed.
  Read streamed;
  TreeStream stream(paths, settings_, 0,
                    [&](const PathStreamed& p) { streamed.paths.push_back(p); });
  EntryBatch batch;
  bool changed = false;
  while (stream.Next(batch, 1)) {
    ReadEntry& e = streamed.entries.emplace_back(EntryOf(batch.nodes[0]->entry));
    if (batch.listed[0]) e.kept = batch.times[0];
    if (e.path == first) {
      SetItemTimes(first, 1'700'000'000, 1'700'000'000);
      changed = true;
    }
    batch.Clear();
  }
  ASSERT_TRUE(changed);
  ExpectSameRead(streamed, whole);
}

TEST_F(TreeStreamTest, AFolderIsListedBeforeItsEntryIsHandedOver) {
  // Listing a folder whose access time lies before its write time moves the access time to now
  // (relatime), unless the file system keeps no access times at all.
  const std::string probe = t_.Folder("probe");
  SetItemTimes(probe, 1000, 2000);
  platform::ListFolder(probe);
  if (testing::LStat(probe).st_atim.tv_sec == 1000)
    GTEST_SKIP() << "this file system does not move access times when a folder is listed";

  t_.Folder("top");
  const std::string sub = t_.Folder("top/sub");
  t_.File("top/sub/file");
  SetItemTimes(sub, 1000, 2000);
  // On the calling thread, one entry at a time: nothing is listed ahead.
  TreeStream stream({{t_.Path("top"), StreamPath::Kind::Folder}}, settings_, 0);
  EntryBatch batch;
  while (stream.Next(batch, 1)) {
    if (batch.nodes[0]->entry.FullPath() == sub) {
      EXPECT_NE(testing::LStat(sub).st_atim.tv_sec, 1000) << "handed over before it was listed";
      // The entry shows the times the folder had before, as a whole read shows them.
      EXPECT_EQ(batch.times[0].access.seconds, 1000);
    }
    batch.Clear();
  }
}

TEST(PathsOverlap, FindsPathsInsideOrTheSameAsAFolderPath) {
  TempTree t;
  const std::string top = t.Folder("top");
  t.Folder("top/sub");
  t.File("top/sub/file");
  t.Folder("top2");
  t.File("top2/file");
  t.Link("link", top);
  using K = StreamPath::Kind;
  struct Case {
    std::vector<StreamPath> paths;
    bool overlap;
  };
  const Case cases[] = {
      {{{top, K::Folder}, {t.Path("top2"), K::Folder}}, false},  // "top" is no folder of "top2"
      {{{t.Path("top2/file"), K::Item}, {top, K::Folder}}, false},
      {{{top, K::Folder}, {t.Path("top/sub/file"), K::Item}}, true},
      {{{t.Path("top/sub"), K::Folder}, {top, K::Folder}}, true},  // either order
      {{{t.Path("top2/file"), K::Item}, {t.Path("top2/file"), K::Item}}, true},
      {{{top, K::Folder}, {t.Path("link/sub"), K::Folder}}, true},  // through a link above
      {{{top, K::Folder}, {t.Path("link"), K::Item}}, false},       // the link itself
      {{{t.Path("top/sub/.."), K::Folder}, {t.Path("top/sub"), K::Folder}}, true},
      {{{"/", K::Folder}, {t.Path("top2"), K::Folder}}, true},
      {{{top, K::Missing}, {top, K::Folder}}, false},  // a missing path reads nothing
  };
  for (const Case& c : cases) {
    std::string names;
    for (const StreamPath& p : c.paths) names += p.path + " ";
    EXPECT_EQ(PathsOverlap(c.paths), c.overlap) << names;
  }
}

}  // namespace
}  // namespace stampwright
