/*
 * Checks the folder reading layer against real temporary trees: ListFolder for one folder's items,
 * ReadPathItem for a single path, and WalkFolderTree for a depth-first walk reported through a
 * TreeVisitor. Expected orders come from SystemOrder, so the tests hold whatever order the file
 * system lists in. Item times are set beforehand with SetItemTimes, so the reported times can be
 * compared exactly.
 */
#include "core/platform/directory_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/system_order.h"
#include "support/temp_tree.h"

namespace stampwright::platform {
namespace {

using stampwright::testing::RunWithoutOverridingPermissions;
using stampwright::testing::SetItemTimes;
using stampwright::testing::SystemOrder;
using stampwright::testing::TempTree;

TEST(ListFolder, GivesEveryItemInListingOrderWithItsOwnKindSizeAndTimes) {
  TempTree t;
  t.File("plain.txt", "12345");
  t.File(".hidden", "x");
  t.Folder("sub");
  t.Folder(".hidden-folder");
  t.Link("link-to-sub", "sub");
  t.Link("dangling", "nowhere");
  // The arguments are access seconds, write seconds, then their nanoseconds, so access becomes
  // {1'000'000'000, 5} and write becomes {1'100'000'000, 123456789}, as the checks below expect.
  SetItemTimes(t.Path("plain.txt"), 1'000'000'000, 1'100'000'000, 5, 123456789);
  // Without nanoseconds the link's write time is {1'300'000'000, 0}. The folder it points to keeps
  // the times it was made with, which tells the two apart.
  SetItemTimes(t.Path("link-to-sub"), 1'200'000'000, 1'300'000'000);

  const FolderListing listing = ListFolder(t.Root());
  ASSERT_TRUE(listing.readable) << listing.reason;
  std::vector<std::string> names;
  for (const ListedItem& i : listing.items) names.push_back(i.name);
  // Comparing the whole name vector checks the order and also that no item is dropped or added,
  // hidden names included.
  EXPECT_EQ(names, SystemOrder(t.Root()));
  // Two files, two folders and two links; the folder's entries for itself and its parent are not
  // listed.
  EXPECT_EQ(listing.items.size(), 6u);
  EXPECT_EQ(listing.vanished, 0u);

  // Returns a copy of the item with the given name; only names created above are looked up.
  auto find = [&](const std::string& n) {
    return *std::find_if(listing.items.begin(), listing.items.end(),
                         [&](const ListedItem& i) { return i.name == n; });
  };
  const ListedItem plain = find("plain.txt");
  EXPECT_FALSE(plain.isDirectory);
  EXPECT_EQ(plain.size, 5u);
  EXPECT_EQ(plain.times.access, (FileInstant{1'000'000'000, 5}));
  EXPECT_EQ(plain.times.write, (FileInstant{1'100'000'000, 123456789}));

  EXPECT_TRUE(find("sub").isDirectory);
  EXPECT_TRUE(find(".hidden-folder").isDirectory);
  // Both links, one to a folder and one to nothing, are reported as links and not as folders, so
  // the listing reads each link itself.
  for (const char* link : {"link-to-sub", "dangling"}) {
    const ListedItem l = find(link);
    EXPECT_FALSE(l.isDirectory) << link;
    EXPECT_TRUE(l.isSymlink) << link;
  }
  // The link's own times, not those of the folder it points to.
  EXPECT_EQ(find("link-to-sub").times.write, (FileInstant{1'300'000'000, 0}));
}

// A missing path, a regular file and a link to a readable folder are all refused with a reason and
// no items. The link is refused because it is not followed.
TEST(ListFolder, ReportsAFolderThatCannotBeListed) {
  TempTree t;
  t.File("file");
  t.Folder("real");
  t.Link("link", "real");
  for (const std::string& p : {t.Path("missing"), t.Path("file"), t.Path("link")}) {
    const FolderListing listing = ListFolder(p);
    EXPECT_FALSE(listing.readable) << p;
    EXPECT_FALSE(listing.reason.empty()) << p;
    EXPECT_TRUE(listing.items.empty()) << p;
  }
}

TEST(ReadPathItem, ReadsTheItemItselfAndNotALinkTarget) {
  TempTree t;
  t.Folder("dir");
  t.Link("link", "dir");
  // Write seconds 20 with no nanoseconds, so the link's write time must read {20, 0}.
  SetItemTimes(t.Path("link"), 10, 20);
  std::string reason;
  const auto link = ReadPathItem(t.Path("link"), reason);
  ASSERT_TRUE(link.has_value()) << reason;
  EXPECT_TRUE(link->isSymlink);
  EXPECT_FALSE(link->isDirectory);
  EXPECT_EQ(link->times.write, (FileInstant{20, 0}));
  // The folder itself reads as a folder, while a path that names nothing gives no value and fills
  // reason.
  EXPECT_TRUE(ReadPathItem(t.Path("dir"), reason)->isDirectory);
  EXPECT_FALSE(ReadPathItem(t.Path("gone"), reason).has_value());
  EXPECT_FALSE(reason.empty());
}

// Records a walk as lines: "item <relative path>", "done", "unreadable <relative path>".
struct RecordingVisitor : TreeVisitor {
  explicit RecordingVisitor(std::string root) : root(std::move(root)) {}
  std::string root;
  std::vector<std::string> events;
  std::string stopAt;
  // Strips the root and one separator: with root "/t", "/t/a/f" gives "a/f". std::min keeps substr
  // in range when a path is no longer than the root plus one, giving an empty string instead of an
  // exception.
  std::string Relative(std::string_view p) const {
    return std::string(p.substr(std::min(p.size(), root.size() + 1)));
  }
  Action OnItem(const DirectoryItem&, std::string_view path) override {
    events.push_back("item " + Relative(path));
    // An empty stopAt matches no item, since every item below the root has a name after it.
    if (Relative(path) == stopAt) return Action::Stop;
    return Action::Descend;
  }
  void OnFolderDone() override { events.push_back("done"); }
  void OnFolderUnreadable(std::string_view path, const std::string& reason) override {
    events.push_back("unreadable " + Relative(path));
    EXPECT_FALSE(reason.empty());
  }
};

TEST(WalkFolderTree, GoesDepthFirstEachItemBeforeItsFolderAndNeverFollowsLinks) {
  TempTree t;
  t.Folder("a");
  t.File("a/f");
  t.Folder("a/b");
  t.File("a/b/g");
  t.Link("a/b/up", "../..");  // a loop back to the root
  t.Link("a/self", ".");

  RecordingVisitor v(t.Root());
  const WalkSummary s = WalkFolderTree(t.Root(), v);
  EXPECT_EQ(s.items, 6u);
  EXPECT_EQ(s.foldersUnreadable, 0u);
  EXPECT_FALSE(s.stopped);

  // Every item is seen once; a folder's items come right after it, closed by "done".
  std::vector<std::string> expected = {"item a"};
  // The items of b follow "item a/b" and end with their own "done". The closing "done" below
  // belongs to a, and the walk root gets none. The links up and self are listed but never entered,
  // so the loop back to the root adds no items.
  for (const std::string& n : SystemOrder(t.Path("a"))) {
    expected.push_back("item a/" + n);
    if (n == "b") {
      for (const std::string& m : SystemOrder(t.Path("a/b"))) expected.push_back("item a/b/" + m);
      expected.push_back("done");
    }
  }
  expected.push_back("done");
  EXPECT_EQ(v.events, expected);
}

TEST(WalkFolderTree, StopsWhenAskedAndGivesPathsBelowTheRootWithOneSeparator) {
  TempTree t;
  t.Folder("x");
  t.File("x/1");
  t.File("x/2");
  RecordingVisitor v(t.Root());
  // Stops on whichever file of x the system lists first, so the second file and both "done" lines
  // never appear.
  v.stopAt = "x/" + SystemOrder(t.Path("x"))[0];
  // The trailing separator on the root must not double. A path like root + "//x" would make
  // Relative keep a leading "/", and the events would not match.
  const WalkSummary s = WalkFolderTree(t.Root() + "/", v);
  EXPECT_TRUE(s.stopped);
  EXPECT_EQ(v.events, (std::vector<std::string>{"item x", "item " + v.stopAt}));

  // The root folder: its items are "/name".
  struct FirstOnly : TreeVisitor {
    std::string path;
    Action OnItem(const DirectoryItem&, std::string_view p) override {
      path = p;
      return Action::Stop;
    }
  } first;
  WalkFolderTree("/", first);
  ASSERT_GE(first.path.size(), 2u);
  EXPECT_EQ(first.path[0], '/');
  EXPECT_NE(first.path[1], '/');
}

TEST(WalkFolderTree, AFolderThatCannotBeListedIsReportedAndTheWalkGoesOn) {
  TempTree t;
  t.Folder("closed");
  t.File("closed/secret");
  t.Folder("open");
  t.File("open/visible");
  // Mode 0 removes every permission bit, so listing closed fails wherever permissions are enforced
  // for the runner.
  chmod(t.Path("closed").c_str(), 0);

  RunWithoutOverridingPermissions([&] {
    RecordingVisitor v(t.Root());
    const WalkSummary s = WalkFolderTree(t.Root(), v);
    EXPECT_EQ(s.foldersUnreadable, 1u);
    EXPECT_NE(std::find(v.events.begin(), v.events.end(), "unreadable closed"), v.events.end());
    EXPECT_NE(std::find(v.events.begin(), v.events.end(), "item open/visible"), v.events.end());
    // Nothing inside closed is reported, while the walk still reaches the file in open.
    EXPECT_EQ(std::find(v.events.begin(), v.events.end(), "item closed/secret"), v.events.end());
    // Each Descend is closed by one "done", the unreadable folder's too.
    EXPECT_EQ(std::count(v.events.begin(), v.events.end(), "done"), 2);

    RecordingVisitor top(t.Path("closed"));
    // An unreadable walk root also counts as one unreadable folder.
    EXPECT_EQ(WalkFolderTree(t.Path("closed"), top).foldersUnreadable, 1u);
  });
}

}  // namespace
}  // namespace stampwright::platform
