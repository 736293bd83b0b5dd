/*
 * Tests how paths become catalogue entries: the path helpers, AddFileEntry for a single item, and
 * AddFolder for a whole tree with folder totals, expansion, links, unreadable and vanishing items.
 * The detached API splits reading from attaching. ReadFolderTree and ReadPaths build nodes without
 * touching any list and report progress through a callback that can cancel. AttachFolderTree and
 * AttachPaths then add everything in one observer notification, or nothing after a cancel. Each
 * test gets a fresh TempTree, the Berlin zone and German settings from the fixture, so the texts
 * made at read time are known.
 */
#include "core/catalogue/add_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "core/catalogue/path_helpers.h"
#include "core/catalogue/time_text.h"
#include "core/platform/directory_reader.h"
#include "support/scoped_time_zone.h"
#include "support/system_order.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

using testing::RunWithoutOverridingPermissions;
using testing::ScopedTimeZone;
using testing::SetItemTimes;
using testing::SystemOrder;
using testing::TempTree;

// 5 × 2^30 is 5368709120 bytes, beyond 32 bits, so sizes and folder totals must be kept exactly at
// that width; the sparse file takes little disk space.
constexpr std::uint64_t kFiveGiB = 5ULL << 30;

// The file names of a node list, in list order, for comparing with the directory's listing order.
std::vector<std::string> Names(const NodeList& list) {
  std::vector<std::string> names;
  for (const auto& n : list) names.push_back(n->entry.FileName());
  return names;
}

// Returns the first child with that name and throws when there is none, so a missing child fails
// the test instead of being dereferenced.
const CatalogueNode& Child(const CatalogueNode& parent, const std::string& name) {
  for (const auto& c : parent.Children())
    if (c->entry.FileName() == name) return *c;
  throw std::runtime_error("no child " + name);
}

// Each test gets a new temporary tree, removed with the fixture, plus the Berlin zone and German
// settings that every expected text below assumes.
class AddFilesTest : public ::testing::Test {
 protected:
  ScopedTimeZone zone_{"Europe/Berlin"};
  RegionalSettings settings_ = RegionalSettings::German();
  TempTree t_;
};

TEST(PathHelpers, FileExtOfTakesTheTextAfterTheLastDotOfTheLastPart) {
  // Only the last path part counts, so a dot in a folder name gives nothing. A leading dot still
  // gives an extension ("bashrc"), a trailing dot gives an empty one, and a colon is an ordinary
  // character.
  const std::map<std::string, std::string> cases = {
      {"/data/archive.tar.gz", "gz"},
      {"/data/README", ""},
      {"/my.folder/README", ""},
      {"/home/u/.bashrc", "bashrc"},
      {"/data/ends.", ""},
      {"name.txt", "txt"},
      {"/a:b/c:d.e", "e"},
      {"/x/y.z:w", "z:w"},
      {"", ""},
  };
  for (const auto& [path, ext] : cases) EXPECT_EQ(FileExtOf(path), ext) << path;
}

TEST(PathHelpers, TrailingSeparatorsAreAddedAndRemovedOnce) {
  // A separator is added only when missing and removed exactly once, so "a//" loses one and "/"
  // becomes empty.
  const std::vector<std::array<std::string, 3>> cases = {
      // text, with, without
      {"", "/", ""},
      {"/", "/", ""},
      {"/data", "/data/", "/data"},
      {"/data/", "/data/", "/data"},
      {"a//", "a//", "a/"},
  };
  for (const auto& [text, with, without] : cases) {
    EXPECT_EQ(WithTrailingSeparator(text), with) << text;
    EXPECT_EQ(WithoutTrailingSeparator(text), without) << text;
  }
}

TEST(PathHelpers, FolderOfIsEverythingBeforeTheLastSeparator) {
  // "/journal" keeps the root as its folder, while a bare name has an empty folder.
  const std::vector<std::array<std::string, 2>> cases = {
      {"/home/a/journal", "/home/a"}, {"/journal", "/"}, {"journal", ""}, {"a/b", "a"}};
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

TEST_F(AddFilesTest, AFileEntryIsFilledFromTheItemWithPreviewsEqualToItsTimes) {
  const std::string path = t_.File("report.final.pdf", "0123456789");
  // Access is set to 1719784800 and write to 1709294709, which show in Berlin as midnight of
  // 01.07.2024 and 01.03.2024 13:05:09. The nanoseconds given do not appear in either text.
  SetItemTimes(path, 1'719'784'800, 1'709'294'709, 999'000'000, 500'000'000);
  Catalogue list;
  CatalogueNode* node = AddFileEntry(path, list, settings_);
  ASSERT_NE(node, nullptr);
  const FileEntry& e = node->entry;
  EXPECT_EQ(e.FullPath(), path);
  EXPECT_EQ(e.FileName(), "report.final.pdf");
  EXPECT_EQ(e.FileSize(), "10");
  EXPECT_EQ(e.FileExt(), "pdf");
  EXPECT_EQ(e.FileType(), "file");
  EXPECT_EQ(e.CurrentTime(TimeKind::Access), "01.07.2024");  // midnight: the date alone
  EXPECT_EQ(e.CurrentTime(TimeKind::Write), "01.03.2024 13:05:09");
  std::string reason;
  const auto info = platform::ReadPathItem(path, reason);
  ASSERT_TRUE(info.has_value());
  // Not every file system gives a birth time, so the expected creation text is read back from the
  // platform: empty when absent, otherwise that time's text.
  EXPECT_EQ(e.CurrentTime(TimeKind::Create),
            info->times.birth ? FileTimeToText(*info->times.birth, settings_) : "");
  // A freshly added entry has nothing pending: each preview equals its current time.
  for (TimeKind k : kTimeKinds) EXPECT_EQ(e.PreviewTime(k), e.CurrentTime(k));
  EXPECT_EQ(e.PendingWrite, false);
  EXPECT_TRUE(node->checked);
  EXPECT_TRUE(e.Text(ColumnKind::Description).empty());
  EXPECT_TRUE(e.Text(ColumnKind::CopyFromFullPath).empty());
}

TEST_F(AddFilesTest, AddingTheSameFileTwiceGivesTwoCheckedEntriesAndAMissingPathNone) {
  const std::string path = t_.File("twice.txt");
  Catalogue list;
  // Adding the same path twice is not refused; each call appends its own checked entry.
  ASSERT_NE(AddFileEntry(path, list, settings_), nullptr);
  ASSERT_NE(AddFileEntry(path, list, settings_), nullptr);
  // The folder becomes a third top-level entry, and the same file appears again as its child.
  AddFolder(list, t_.Root(), settings_);  // and once more inside its folder
  ASSERT_EQ(list.TopLevel().size(), 3u);
  EXPECT_TRUE(list.TopLevel()[0]->checked);
  EXPECT_TRUE(list.TopLevel()[1]->checked);
  EXPECT_EQ(list.TopLevel()[1]->entry.FullPath(), path);
  EXPECT_EQ(Child(*list.TopLevel()[2], "twice.txt").entry.FullPath(), path);

  // A missing path, the root with a trailing separator, "/" and the empty string each give nullptr
  // and add nothing.
  for (const std::string& none :
       {t_.Path("missing"), t_.Root() + "/", std::string("/"), std::string()})
    EXPECT_EQ(AddFileEntry(none, list, settings_), nullptr) << none;
  EXPECT_EQ(list.TopLevel().size(), 3u);
}

TEST_F(AddFilesTest, AnEmptyFolderGivesOneExpandedFolderEntryWithSizeZero) {
  const std::string path = t_.Folder("empty.d");
  Catalogue list;
  // entries counts the nodes made, here only the folder itself.
  const ReadSummary s = AddFolder(list, path, settings_);
  ASSERT_EQ(list.TopLevel().size(), 1u);
  const CatalogueNode& n = *list.TopLevel()[0];
  EXPECT_EQ(n.entry.FileType(), "folder");
  EXPECT_EQ(n.entry.FileName(), "empty.d");
  EXPECT_EQ(n.entry.FileExt(), "");  // a folder has none, dot or not
  EXPECT_EQ(n.entry.FileSize(), "0");
  EXPECT_TRUE(n.Children().empty());
  EXPECT_TRUE(n.expanded);
  EXPECT_EQ(s.entries, 1u);
  EXPECT_EQ(DescribeReadProblems(s), "");
}

TEST_F(AddFilesTest, AFolderTreeKeepsListingOrderHiddenItemsAndExactTotalsAtEveryDepth) {
  const std::string top = t_.Folder("top");
  t_.File("top/a.bin", std::string(10, 'a'));
  t_.File("top/.hidden", "hh");
  t_.Folder("top/sub1");
  t_.SparseFile("top/sub1/big.img", kFiveGiB);
  t_.Folder("top/sub1/sub2");
  t_.File("top/sub1/sub2/c", "1234567");
  t_.Folder("top/sub1/sub2/nothing");
  t_.Folder("top/.sub3");

  Catalogue list;
  // The entry already present makes the folder land at index 1, showing that AddFolder appends
  // rather than replaces.
  list.AddTopLevel(FileEntry{});  // something already there
  const ReadSummary s = AddFolder(list, top, settings_);
  // Nine entries: top, a.bin, .hidden, sub1, big.img, sub2, c, nothing and .sub3. Hidden items are
  // not skipped.
  EXPECT_EQ(s.entries, 9u);
  ASSERT_EQ(list.TopLevel().size(), 2u);
  const CatalogueNode& root = *list.TopLevel()[1];

  // Children keep the directory's own listing order, not a sorted one.
  EXPECT_EQ(Names(root.Children()), SystemOrder(top));
  const CatalogueNode& sub1 = Child(root, "sub1");
  const CatalogueNode& sub2 = Child(sub1, "sub2");
  EXPECT_EQ(Names(sub1.Children()), SystemOrder(top + "/sub1"));
  EXPECT_EQ(Child(root, ".hidden").entry.FileExt(), "hidden");
  EXPECT_EQ(Child(sub1, "big.img").entry.FileSize(), std::to_string(kFiveGiB));
  EXPECT_EQ(Child(sub1, "big.img").entry.FullPath(), top + "/sub1/big.img");

  // Worked totals: sub2 holds c (7); sub1 adds big.img for 5 GiB + 7; root adds a.bin (10) and
  // .hidden (2) for 5 GiB + 19. Empty folders total 0.
  const std::map<const CatalogueNode*, std::uint64_t> totals = {
      {&root, kFiveGiB + 19},       {&sub1, kFiveGiB + 7},      {&sub2, 7},
      {&Child(sub2, "nothing"), 0}, {&Child(root, ".sub3"), 0},
  };
  for (const auto& [node, total] : totals)
    EXPECT_EQ(node->entry.FileSize(), std::to_string(total)) << node->entry.FullPath();

  // Only the added folder is expanded.
  std::size_t expanded = 0;
  // Walk visits every node in the list, so the count covers all depths and the earlier empty
  // entry.
  list.Walk([&](const CatalogueNode& n) { expanded += n.expanded ? 1 : 0; });
  EXPECT_EQ(expanded, 1u);
  EXPECT_TRUE(root.expanded);

  // FolderTotalSize over the attached tree agrees.
  EXPECT_EQ(FolderTotalSize(*list.TopLevel()[1]), kFiveGiB + 19);
  EXPECT_EQ(sub1.entry.FileSize(), std::to_string(kFiveGiB + 7));
}

// The texts of a tree read stay the ones made when it was read (paths and sizes as on disk, times
// in the zone and with the settings of the read), also once the zone in force and the program's
// settings have changed.
TEST_F(AddFilesTest, EveryTextOfATreeReadStaysTheOneMadeWhenItWasRead) {
  const std::string top = t_.Folder("photos.2024");
  // Each file's write time gets 250 ms of nanoseconds and its access time is 60 seconds later. The
  // two "pass" files are an hour apart yet show the same text in Berlin, and the last time is
  // negative, before 1970.
  const std::vector<std::pair<std::string, std::int64_t>> files = {
      {"photos.2024/first pass.jpg", 1729989000},  // 27.10.2024 02:30:00, repeated hour
      {"photos.2024/second pass.jpg", 1729992600},
      {"photos.2024/midnight", 1704063600},  // 01.01.2024 00:00:00 in Berlin
      {"photos.2024/trip/day.one.png", 1711846800},
      {"photos.2024/trip/1950.txt", -631152000},
  };
  t_.Folder("photos.2024/trip");
  std::map<std::string, std::pair<std::string, std::string>> expectedTimes;  // access, write
  // The expected texts are made here with the Berlin zone and German settings, which are in force
  // while the tree is read.
  platform::LocalTimeZone berlin;
  for (const auto& [relative, seconds] : files) {
    const std::string path = t_.File(relative, relative);
    SetItemTimes(path, seconds + 60, seconds, 0, 250'000'000);
    expectedTimes[path] = {FileTimeToText(FileInstant{seconds + 60, 0}, settings_, berlin),
                           FileTimeToText(FileInstant{seconds, 250'000'000}, settings_, berlin)};
  }
  Catalogue list;
  AddFolder(list, top, settings_);
  ASSERT_EQ(list.TopLevel().size(), 1u);

  // The same checks run twice; the second run comes after the zone and settings change.
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    std::size_t seen = 0;
    list.Walk([&](const CatalogueNode& n) {
      const FileEntry& e = n.entry;
      // The path is the folder's path, then the name.
      const std::string expectedPath =
          n.Parent() ? n.Parent()->entry.FullPath() + "/" + e.FileName() : top;
      EXPECT_EQ(e.FullPath(), expectedPath);
      EXPECT_EQ(e.Text(ColumnKind::FullPath), expectedPath);
      // Folders carry no extension even with a dot in their name; files take FileExtOf of their
      // path.
      EXPECT_EQ(e.FileExt(), e.IsFolder() ? "" : FileExtOf(expectedPath));
      std::string reason;
      const auto info = platform::ReadPathItem(expectedPath, reason);
      ASSERT_TRUE(info.has_value()) << expectedPath;
      if (!e.IsFolder()) {
        EXPECT_EQ(e.FileSize(), std::to_string(info->size));
      }
      const auto it = expectedTimes.find(expectedPath);
      if (it != expectedTimes.end()) {
        ++seen;
        EXPECT_EQ(e.CurrentTime(TimeKind::Access), it->second.first);
        EXPECT_EQ(e.CurrentTime(TimeKind::Write), it->second.second);
        EXPECT_EQ(e.PreviewTime(TimeKind::Write), it->second.second);
      }
      // The stored instant must equal the write time the disk reports now.
      EXPECT_EQ(e.CurrentInstant(TimeKind::Write), info->times.write);
    });
    // seen confirms the walk met every file whose times were set.
    EXPECT_EQ(seen, files.size());
  };
  check("as read");
  // Once the zone and the fixture's settings are changed, the stored texts must still equal the
  // ones made at read time, not ones remade from the new zone or settings.
  ScopedTimeZone elsewhere("America/New_York");
  settings_ = RegionalSettings::EnglishUnitedStates();
  check("in another zone with other settings");
}

TEST_F(AddFilesTest, APathEndingInASeparatorGivesItsItemsAsTopLevelEntries) {
  t_.File("one.txt", "1");
  t_.Folder("dir");
  t_.File("dir/two", "22");
  Catalogue list;
  // With a trailing separator the folder's items become top-level entries, none of them expanded,
  // and no entry is made for the folder itself.
  AddFolder(list, t_.Root() + "/", settings_);
  EXPECT_EQ(Names(list.TopLevel()), SystemOrder(t_.Root()));
  for (const auto& n : list.TopLevel()) {
    EXPECT_EQ(n->entry.FullPath(), t_.Root() + "/" + n->entry.FileName());
    EXPECT_FALSE(n->expanded);
  }
  // Folders below such a path still carry their totals.
  EXPECT_EQ(Child(list.Root(), "dir").entry.FileSize(), "2");
}

TEST_F(AddFilesTest, LinksAreFileEntriesOfTheirOwnAndALoopCannotHangTheRead) {
  const std::string top = t_.Folder("loop");
  t_.Folder("loop/inner");
  // Both links point back up the tree; following either would loop forever.
  t_.Link("loop/inner/back", "..");
  t_.Link("loop/self.lnk", ".");
  Catalogue list;
  const ReadSummary s = AddFolder(list, top, settings_);
  // Four entries, loop, inner, back and self.lnk, show that neither link was followed.
  EXPECT_EQ(s.entries, 4u);
  const CatalogueNode& root = *list.TopLevel()[0];
  const CatalogueNode& link = Child(root, "self.lnk");
  EXPECT_EQ(link.entry.FileType(), "file");
  EXPECT_EQ(link.entry.FileExt(), "lnk");
  EXPECT_EQ(link.entry.FileSize(), "1");  // the link's own size: its target text "."
  EXPECT_TRUE(link.Children().empty());
  EXPECT_TRUE(Child(Child(root, "inner"), "back").Children().empty());

  // A link added as a folder is an entry of its own and is not read into either.
  Catalogue other;
  // A link given directly to AddFolder still becomes one file entry with no children.
  AddFolder(other, top + "/self.lnk", settings_);
  ASSERT_EQ(other.TopLevel().size(), 1u);
  EXPECT_EQ(other.TopLevel()[0]->entry.FileType(), "file");
  EXPECT_TRUE(other.TopLevel()[0]->Children().empty());
}

TEST_F(AddFilesTest, AFolderThatCannotBeReadKeepsItsEntryWithoutChildrenAndIsCounted) {
  const std::string top = t_.Folder("top");
  t_.Folder("top/closed");
  t_.File("top/closed/inside", "12345");
  t_.File("top/open", "123");
  t_.Folder("top/names-only");  // listable, but its items' times cannot be read
  t_.File("top/names-only/item", "1");
  // Mode 0 makes closed unlistable. 0444 below lets names-only be listed, but without search
  // permission its items cannot be examined, so their times cannot be read.
  chmod(t_.Path("top/closed").c_str(), 0);
  chmod(t_.Path("top/names-only").c_str(), 0444);

  RunWithoutOverridingPermissions([&] {
    Catalogue list;
    const ReadSummary s = AddFolder(list, top, settings_);
    EXPECT_EQ(s.foldersUnreadable, 1u);
    EXPECT_EQ(s.itemsUnreadable, 1u);
    EXPECT_EQ(DescribeReadProblems(s), "1 folder could not be read. 1 item could not be read.");
    // The order of firstProblems is not fixed, so each expected line is looked for in either slot.
    ASSERT_EQ(s.firstProblems.size(), 2u);
    const std::string closedLine = top + "/closed: Permission denied";
    const std::string itemLine = top + "/names-only/item: Permission denied";
    EXPECT_TRUE(s.firstProblems[0] == closedLine || s.firstProblems[1] == closedLine);
    EXPECT_TRUE(s.firstProblems[0] == itemLine || s.firstProblems[1] == itemLine);
    const CatalogueNode& root = *list.TopLevel()[0];
    for (const char* name : {"closed", "names-only"}) {
      const CatalogueNode& folder = Child(root, name);
      EXPECT_TRUE(folder.Children().empty()) << name;
      EXPECT_EQ(folder.entry.FileSize(), "0") << name;
    }
    // Only open's 3 bytes count; closed/inside is never seen and the item of names-only adds
    // nothing.
    EXPECT_EQ(root.entry.FileSize(), "3");

    // The added folder itself unreadable: its entry stays, alone.
    Catalogue alone;
    EXPECT_EQ(AddFolder(alone, top + "/closed", settings_).foldersUnreadable, 1u);
    ASSERT_EQ(alone.TopLevel().size(), 1u);
    EXPECT_TRUE(alone.TopLevel()[0]->Children().empty());
  });
}

TEST_F(AddFilesTest, AnItemThatVanishesWhileTheFolderIsReadIsSkippedAndCounted) {
  const std::string top = t_.Folder("top");
  for (const char* n : {"f1", "f2", "f3", "f4"}) t_.File(std::string("top/") + n);
  const std::vector<std::string> order = SystemOrder(top);
  // After the folder's own entry and its first item, the third item is removed: it is listed
  // already but its times are not read yet.
  const FolderTree tree = ReadFolderTree(top, settings_, [&](std::size_t done) {
    // The callback gets the count of entries done; returning true lets the read go on.
    if (done == 2) unlink((top + "/" + order[2]).c_str());
    return true;
  });
  EXPECT_EQ(tree.summary.itemsVanished, 1u);
  // Four entries: the folder and three surviving items. The vanished item is counted apart and has
  // no child node.
  EXPECT_EQ(tree.summary.entries, 4u);
  ASSERT_EQ(tree.nodes.size(), 1u);
  EXPECT_EQ(Names(tree.nodes[0]->Children()),
            (std::vector<std::string>{order[0], order[1], order[3]}));
  EXPECT_EQ(DescribeReadProblems(tree.summary), "1 item vanished while being read.");
}

// Records every CatalogueChanged call so a test can count the updates a list sends.
struct CountingObserver : CatalogueObserver {
  std::vector<CatalogueChange> changes;
  void CatalogueChanged(const CatalogueChange& c) override { changes.push_back(c); }
};

TEST_F(AddFilesTest, ATreeIsReadDetachedWithProgressAndAttachedInOneUpdateOrNotAtAllOnCancel) {
  const std::string top = t_.Folder("top");
  for (int i = 0; i < 5; ++i) t_.File("top/f" + std::to_string(i));
  t_.Folder("top/d");
  t_.File("top/d/g");

  Catalogue list;
  CountingObserver obs;
  list.AddObserver(&obs);

  std::vector<std::size_t> told;
  // Progress is reported once per entry, 1 to 8: top, five files, d and g.
  FolderTree tree = ReadFolderTree(top, settings_, [&](std::size_t n) {
    told.push_back(n);
    return true;
  });
  EXPECT_TRUE(list.Empty());  // reading touches no list
  std::vector<std::size_t> expected;
  for (std::size_t i = 1; i <= 8; ++i) expected.push_back(i);
  EXPECT_EQ(told, expected);
  AttachFolderTree(list, tree);
  ASSERT_EQ(obs.changes.size(), 1u);
  // The whole tree arrives as one top-level node in one change.
  EXPECT_EQ(obs.changes[0].appendedCount, 1u);
  EXPECT_EQ(list.CountNodes(), 8u);
  EXPECT_EQ(list.TopLevel()[0]->Parent(), nullptr);

  // Returning false when n reaches stopAt cancels the read. Even at 8, the last entry, the nodes
  // are dropped and attaching the cancelled tree changes nothing.
  for (std::size_t stopAt : {1u, 4u, 8u}) {
    FolderTree cancelled =
        ReadFolderTree(top, settings_, [&](std::size_t n) { return n < stopAt; });
    EXPECT_TRUE(cancelled.summary.cancelled) << stopAt;
    EXPECT_TRUE(cancelled.nodes.empty()) << stopAt;
    AttachFolderTree(list, cancelled);
  }
  EXPECT_EQ(list.CountNodes(), 8u);
  EXPECT_EQ(obs.changes.size(), 1u);
  list.RemoveObserver(&obs);
}

// Dropped, chosen or named paths: a folder with all below it, a file or link on its own, a path
// that names nothing gives its reason; everything is attached in path order in one update, the
// progress counts across paths, and a cancel anywhere attaches nothing.
TEST_F(AddFilesTest, ReadPathsReadsEachPathInOrderAndAttachesAllOrNothing) {
  const std::string top = t_.Folder("top");
  t_.File("top/a", "12345");
  t_.Folder("top/d");
  t_.File("top/d/b", "1");
  const std::string single = t_.File("single.txt", "abc");
  const std::string link = t_.Link("link", top);
  const std::vector<std::string> paths = {single, top, t_.Path("missing"), link, ""};

  TimesAsRead kept;
  std::vector<std::size_t> told;
  // Passing &kept collects the times as read, one per entry made. The paths include a missing one
  // and an empty one, which give problems and no nodes.
  PathsRead read = ReadPaths(
      paths, settings_,
      [&](std::size_t n) {
        told.push_back(n);
        return true;
      },
      &kept);
  ASSERT_EQ(read.paths.size(), paths.size());
  EXPECT_FALSE(read.cancelled);
  EXPECT_EQ(read.entries, 6u);  // the file, the folder and its three, the link
  EXPECT_EQ(told, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(kept.Size(), 6u);
  EXPECT_EQ(read.paths[2].problem, "No such file or directory");
  EXPECT_TRUE(read.paths[2].nodes.empty());
  EXPECT_FALSE(read.paths[4].problem.empty());
  for (std::size_t i : {0u, 1u, 3u}) EXPECT_TRUE(read.paths[i].problem.empty()) << i;

  Catalogue list;
  CountingObserver obs;
  list.AddObserver(&obs);
  AttachPaths(list, read);
  ASSERT_EQ(obs.changes.size(), 1u);
  // Three top-level nodes, one per path that named something, arrive in path order in a single
  // change.
  EXPECT_EQ(obs.changes[0].appendedCount, 3u);
  EXPECT_EQ(Names(list.TopLevel()), (std::vector<std::string>{"single.txt", "top", "link"}));
  const CatalogueNode& folder = *list.TopLevel()[1];
  EXPECT_TRUE(folder.expanded);
  // The folder's total is a (5) plus d/b (1).
  EXPECT_EQ(folder.entry.FileSize(), "6");
  EXPECT_EQ(Child(folder, "d").Children().size(), 1u);
  EXPECT_FALSE(list.TopLevel()[2]->entry.IsFolder());  // a link is never followed
  EXPECT_EQ(list.TopLevel()[0]->entry.FileSize(), "3");

  // A cancel in the first path, in the folder, or at the very last entry adds nothing.
  for (std::size_t stopAt : {1u, 3u, 6u}) {
    // stopAt 6 is the last entry of the last path, so the cancel still drops everything read
    // before it.
    PathsRead cancelled = ReadPaths(paths, settings_, [&](std::size_t n) { return n < stopAt; });
    EXPECT_TRUE(cancelled.cancelled) << stopAt;
    AttachPaths(list, cancelled);
  }
  // The list still holds the six nodes from the first attach, and no further change was sent.
  EXPECT_EQ(list.CountNodes(), 6u);
  EXPECT_EQ(obs.changes.size(), 1u);
  list.RemoveObserver(&obs);
}

}  // namespace
}  // namespace stampwright
