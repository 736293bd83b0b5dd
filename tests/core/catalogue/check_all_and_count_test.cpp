/*
 * Tests the catalogue helpers that act on checked state, counts, selections, removals and listed
 * paths. They check that each helper reaches every depth of the tree and sends observers one
 * notice per change, and none when it has nothing to do. They also cover the count texts, with
 * singulars and each setting's thousands separator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/check_all.h"
#include "core/catalogue/count_text.h"
#include "core/catalogue/listed_paths.h"
#include "core/catalogue/selected_entries.h"

namespace stampwright {
namespace {

struct CountingObserver : CatalogueObserver {
  std::vector<CatalogueChange> changes;
  void CatalogueChanged(const CatalogueChange& c) override { changes.push_back(c); }
};

TEST(CheckAll, ReachesEveryDepthInOneUpdate) {
  Catalogue catalogue;
  CatalogueNode& folder = catalogue.AddTopLevel(FileEntry{});
  CatalogueNode& inner = folder.AddChild(FileEntry{});  // collapsed, never shown
  inner.AddChild(FileEntry{}).checked = false;
  catalogue.AddTopLevel(FileEntry{}).checked = false;
  CountingObserver seen;
  catalogue.AddObserver(&seen);

  // There are two passes, unchecking and then checking, and each gives one notice. The node below
  // the collapsed folder must be reached as well.
  for (bool checked : {false, true}) {
    CheckAll(catalogue, checked);
    catalogue.Walk([&](const CatalogueNode& n) { EXPECT_EQ(n.checked, checked); });
  }
  ASSERT_EQ(seen.changes.size(), 2u);
  EXPECT_TRUE(seen.changes[0].dataChanged);

  // The empty catalogue gets no notice, so the recorded count stays at 2.
  Catalogue empty;
  empty.AddObserver(&seen);
  CheckAll(empty, false);
  EXPECT_EQ(seen.changes.size(), 2u);
}

TEST(ListCountsText, CountsEntriesCheckedAndPendingWithSingularsAndSeparators) {
  const RegionalSettings us = RegionalSettings::EnglishUnitedStates();
  EXPECT_EQ(ListCountsText(0, 0, 0, us), "0 entries, 0 checked, 0 previews pending");
  // A singular form is used only for a count of 1; zero takes the plural.
  EXPECT_EQ(ListCountsText(1, 1, 1, us), "1 entry, 1 checked, 1 preview pending");
  EXPECT_EQ(ListCountsText(1234567, 1000, 2, RegionalSettings::German()),
            "1.234.567 entries, 1.000 checked, 2 previews pending");
}

TEST(ItemCountText, GroupsThousandsWithTheSettingsSeparator) {
  const struct {
    std::size_t count;
    RegionalSettings settings;
    std::string text;
  } cases[] = {
      {0, RegionalSettings::EnglishUnitedStates(), "0 items"},
      {1, RegionalSettings::EnglishUnitedStates(), "1 item"},
      {999, RegionalSettings::EnglishUnitedStates(), "999 items"},
      {1000, RegionalSettings::EnglishUnitedStates(), "1,000 items"},
      {12345, RegionalSettings::EnglishUnitedStates(), "12,345 items"},
      {1234567, RegionalSettings::German(), "1.234.567 items"},
  };
  // Streaming the count names the failing case in the message.
  for (const auto& c : cases) EXPECT_EQ(ItemCountText(c.count, c.settings), c.text) << c.count;
}

// For a path with no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path becomes
// the name.
FileEntry Named(const std::string& path) {
  FileEntry e;
  e.SetText(ColumnKind::FullPath, path);
  e.SetText(ColumnKind::FileName, path.substr(path.rfind('/') + 1));
  return e;
}

// A list of two folders and a file:
//   /a            (folder)
//     /a/x
//     /a/d        (folder)
//       /a/d/y
//   /b
struct SmallList {
  // Members are initialised in declaration order, so each parent node exists before the reference
  // to its child is bound.
  Catalogue catalogue;
  CatalogueNode& a = catalogue.AddTopLevel(Named("/a"));
  CatalogueNode& x = a.AddChild(Named("/a/x"));
  CatalogueNode& d = a.AddChild(Named("/a/d"));
  CatalogueNode& y = d.AddChild(Named("/a/d/y"));
  CatalogueNode& b = catalogue.AddTopLevel(Named("/b"));
};

TEST(SelectedEntries, OutermostNodesDropWhatASelectedFolderHoldsAndKeepWalkOrder) {
  SmallList l;
  const struct {
    std::vector<CatalogueNode*> selected;
    std::vector<CatalogueNode*> outermost;
  } cases[] = {
      {{}, {}},
      {{&l.b, &l.x}, {&l.x, &l.b}},
      {{&l.y, &l.a, &l.b}, {&l.a, &l.b}},
      {{&l.y, &l.d, &l.y}, {&l.d}},
      {{&l.x, &l.y}, {&l.x, &l.y}},
  };
  // The result follows walk order, not the order given: {b, x} gives {x, b}. Nodes held by a
  // selected folder are dropped (y under a or d), duplicates collapse, and x and y both stay
  // because neither holds the other.
  for (const auto& c : cases) EXPECT_EQ(OutermostNodes(l.catalogue, c.selected), c.outermost);
}

TEST(SelectedEntries, CheckingWithChildrenReachesEveryDepthAndToggleFlipsOnlyTheRowsNamed) {
  SmallList l;
  CountingObserver seen;
  l.catalogue.AddObserver(&seen);
  // Unchecking d also unchecks y below it, and both nodes are reported in a single notice.
  SetCheckedWithChildren(l.catalogue, {&l.d, &l.b}, false);
  for (const CatalogueNode* n : {&l.d, &l.y, &l.b}) EXPECT_FALSE(n->checked);
  for (const CatalogueNode* n : {&l.a, &l.x}) EXPECT_TRUE(n->checked);
  ASSERT_EQ(seen.changes.size(), 1u);
  EXPECT_TRUE(seen.changes[0].dataChanged);

  ToggleChecked(l.catalogue, {&l.a, &l.y, &l.y});
  EXPECT_FALSE(l.a.checked);
  EXPECT_TRUE(l.y.checked);  // named twice, flipped once
  EXPECT_TRUE(l.x.checked);  // below a toggled folder: left as it is
  EXPECT_EQ(seen.changes.size(), 2u);
  // Empty node lists send no notice; the count stays at 2.
  ToggleChecked(l.catalogue, {});
  SetCheckedWithChildren(l.catalogue, {}, true);
  EXPECT_EQ(seen.changes.size(), 2u);

  l.y.entry.PendingWrite = true;
  l.b.entry.PendingWrite = true;
  // After the toggle only x and y are checked, because a, d and b are off. Pending counts the
  // entries marked PendingWrite, whether checked or not.
  const CatalogueCounts counts = CountEntries(l.catalogue);
  EXPECT_EQ(counts.entries, 5u);
  EXPECT_EQ(counts.checked, 2u);  // x and y
  EXPECT_EQ(counts.pending, 2u);
  l.catalogue.RemoveObserver(&seen);
}

// Removing entries: the rows after them move up, everything below goes too, observers hear it
// once per bracket, and rows appended in the same bracket are still told as appended.
TEST(SelectedEntries, RemoveTakesAnEntryWithAllBelowAndRenumbersItsSiblings) {
  SmallList l;
  CountingObserver seen;
  l.catalogue.AddObserver(&seen);
  // Removing d takes y with it, so five nodes become three.
  l.catalogue.Remove(l.d);
  ASSERT_EQ(l.a.Children().size(), 1u);
  EXPECT_EQ(l.catalogue.CountNodes(), 3u);
  ASSERT_EQ(seen.changes.size(), 1u);
  EXPECT_TRUE(seen.changes[0].removed);
  EXPECT_EQ(seen.changes[0].appendedCount, 0u);

  {
    // Within one bracket the removal and the append are told in one notice. /c is appended at row
    // 1 because removing a moved b up to row 0.
    UpdateBracket bracket(l.catalogue);
    l.catalogue.Remove(l.a);
    l.catalogue.AddTopLevel(Named("/c"));
  }
  ASSERT_EQ(seen.changes.size(), 2u);
  EXPECT_TRUE(seen.changes[1].removed);
  EXPECT_EQ(seen.changes[1].appendedFrom, 1u);
  EXPECT_EQ(seen.changes[1].appendedCount, 1u);
  ASSERT_EQ(l.catalogue.TopLevel().size(), 2u);
  EXPECT_EQ(l.b.Row(), 0u);
  EXPECT_EQ(l.catalogue.TopLevel()[1]->Row(), 1u);
  l.catalogue.RemoveObserver(&seen);
}

TEST(ListedPaths, OnlyPathsNotInTheListAtAnyDepthAreLeftEachOnce) {
  SmallList l;
  const struct {
    std::vector<std::string> given;
    std::vector<std::string> fresh;
  } cases[] = {
      {{"/a", "/a/d/y", "/b/"}, {}},
      {{"/c", "/a/x", "/c", "/c/", "/d"}, {"/c", "/d"}},
      {{"/A", "/a/d/y2"}, {"/A", "/a/d/y2"}},
      {{}, {}},
  };
  // "/b/" matches /b despite its trailing slash, and "/c/" collapses into "/c". Matching is by
  // case, so "/A" stays, and it is by whole path, so "/a/d/y2" stays too.
  for (const auto& c : cases) EXPECT_EQ(PathsNotListed(l.catalogue, c.given), c.fresh);
}

}  // namespace
}  // namespace stampwright
