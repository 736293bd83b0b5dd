/*
 * Tests the catalogue tree of file entries: the order of full and checked-only walks, row and
 * parent links, update brackets that batch observer notices, and the independent text fields of a
 * FileEntry. Nodes are built with AddTopLevel and AddChild and then inspected through walks, Row,
 * Parent and the notices an observer records.
 */
#include "core/catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stampwright {
namespace {

// Sets only the file name, so a walk can be traced by the names it visits.
FileEntry Named(const std::string& name) {
  FileEntry e;
  e.SetText(ColumnKind::FileName, name);
  return e;
}

// Keeps every notice in arrival order, so a test can count how many brackets were reported.
struct RecordingObserver : CatalogueObserver {
  std::vector<CatalogueChange> changes;
  void CatalogueChanged(const CatalogueChange& c) override { changes.push_back(c); }
};

TEST(Catalogue, WalkGoesDepthFirstInListOrderAndSkipsUncheckedButNotTheirChildren) {
  Catalogue c;
  CatalogueNode& a = c.AddTopLevel(Named("a"));
  CatalogueNode& a1 = a.AddChild(Named("a1"));
  a1.AddChild(Named("a1x"));
  a.AddChild(Named("a2"));
  c.AddTopLevel(Named("b"));
  // Unchecking "a" drops only "a" from WalkChecked; its children a1, a1x and a2 are still visited,
  // as the second expected list shows.
  a.checked = false;

  std::vector<std::string> all, checked;
  c.Walk([&](CatalogueNode& n) { all.push_back(n.entry.FileName()); });
  c.WalkChecked([&](CatalogueNode& n) { checked.push_back(n.entry.FileName()); });
  EXPECT_EQ(all, (std::vector<std::string>{"a", "a1", "a1x", "a2", "b"}));
  EXPECT_EQ(checked, (std::vector<std::string>{"a1", "a1x", "a2", "b"}));
  // Row is the index among siblings: a1 is the first child of a, and b is the second top-level
  // node.
  EXPECT_EQ(a1.Row(), 0u);
  EXPECT_EQ(c.TopLevel()[1]->Row(), 1u);
  EXPECT_EQ(a1.Parent(), &a);
  EXPECT_EQ(a.Parent(), nullptr);
}

TEST(Catalogue, NestedBracketsNotifyOnceAtTheOutermostEndAlsoWhenTheWorkThrows) {
  Catalogue c;
  RecordingObserver obs;
  c.AddObserver(&obs);
  c.AddTopLevel(Named("first"));  // its own bracket
  ASSERT_EQ(obs.changes.size(), 1u);
  EXPECT_EQ(obs.changes[0].appendedFrom, 0u);
  EXPECT_EQ(obs.changes[0].appendedCount, 1u);

  // The inner BeginUpdate and EndUpdate pair sends nothing while the outer bracket is open. The
  // single notice comes when the bracket is destroyed during unwinding, covering x and y appended
  // at rows 1 and 2 after "first".
  EXPECT_THROW(
      {
        UpdateBracket outer(c);
        c.BeginUpdate();
        c.AddTopLevel(Named("x"));
        c.AddTopLevel(Named("y"));
        c.EndUpdate();
        EXPECT_EQ(obs.changes.size(), 1u);
        throw std::runtime_error("boom");
      },
      std::runtime_error);
  ASSERT_EQ(obs.changes.size(), 2u);
  EXPECT_EQ(obs.changes[1].appendedFrom, 1u);
  EXPECT_EQ(obs.changes[1].appendedCount, 2u);
  EXPECT_FALSE(c.Updating());

  // Clear is reported as a reset, not as a removal.
  c.Clear();
  ASSERT_EQ(obs.changes.size(), 3u);
  EXPECT_TRUE(obs.changes[2].reset);
  EXPECT_TRUE(c.Empty());
  c.RemoveObserver(&obs);
}

TEST(FileEntry, PreviewsFollowCurrentTimesUntilSetApartAndNeverFilledTextsStayEmpty) {
  FileEntry e;
  // The texts are independent fields: setting one never changes another.
  e.SetCurrentTime(TimeKind::Write, "3/7/2024 1:05:09 PM");
  EXPECT_EQ(e.PreviewTime(TimeKind::Write), "");
  e.SetPreviewTime(TimeKind::Write, "3/7/2024 1:05:09 PM");
  EXPECT_EQ(e.PreviewTime(TimeKind::Write), "3/7/2024 1:05:09 PM");
  e.SetPreviewTime(TimeKind::Write, "3/8/2024");
  e.SetCurrentTime(TimeKind::Write, "3/9/2024");
  EXPECT_EQ(e.PreviewTime(TimeKind::Write), "3/8/2024");
  e.SetCurrentTime(TimeKind::Write, "3/8/2024");  // as after a successful apply
  EXPECT_EQ(e.PreviewTime(TimeKind::Write), "3/8/2024");
  e.SetCurrentTime(TimeKind::Write, "1/1/2000");
  EXPECT_EQ(e.PreviewTime(TimeKind::Write), "3/8/2024");

  for (ColumnKind k : {ColumnKind::Description, ColumnKind::DOSName, ColumnKind::SizeRange})
    EXPECT_EQ(e.Text(k), "");
  e.SetText(ColumnKind::CopyFromFullPath, "/x/y");
  EXPECT_EQ(e.Text(ColumnKind::CopyFromFullPath), "/x/y");
  e.SetText(ColumnKind::FileType, "folder");
  EXPECT_TRUE(e.IsFolder());
  EXPECT_EQ(e.FileType(), "folder");
}

}  // namespace
}  // namespace stampwright
