#include "core/platform/item_kind_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_file_system.h"
#include "support/temp_tree.h"

namespace stampwright::platform {
namespace {

// A run over a tree asks the file system once per folder; an item that is a mount point, found
// through the mount table also behind a linked folder, is asked on its own, as is a path that
// names no item in a folder. Without a mount table, every item is asked.
TEST(ItemKindFinder, AsksOncePerFolderAndForMountPointsOnTheirOwn) {
  testing::TempTree tree;
  const std::string a = tree.Folder("a");
  const std::string b = tree.Folder("b");
  tree.Folder("a/mounted");
  const std::string linkToA = tree.Link("link", a);
  const std::string mountInfo = tree.File("mountinfo",
                                          "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                          "40 22 7:0 / " +
                                              a +
                                              "/mounted rw - vfat /dev/loop0 rw\n"
                                              "not a line of the table\n");

  testing::FakeFileSystem fs;
  fs.kind = DecideFileSystemKind(0xEF53, "ext4", false);
  ItemKindFinder finder(fs, mountInfo);
  std::string reason;
  for (const std::string& path : {a + "/1", a + "/2", a + "/mounted", a + "/3", b + "/1", b + "/2",
                                  a + "/4", linkToA + "/mounted", a + "/", a + "/.."}) {
    const FileSystemKind* kind = finder.KindOf(path, reason);
    ASSERT_NE(kind, nullptr) << path << ": " << reason;
    EXPECT_EQ(kind->name, "ext4");
  }
  // The linked folder is another folder by its path: asked once more, by where it leads.
  EXPECT_EQ(fs.AskedKinds(), (std::vector<std::string>{a, a + "/mounted", b, a,
                                                       linkToA + "/mounted", a + "/", a + "/.."}));

  testing::FakeFileSystem noTable;
  noTable.kind = fs.kind;
  ItemKindFinder blind(noTable, tree.Path("no-such-mountinfo"));
  EXPECT_NE(blind.KindOf(a + "/1", reason), nullptr);
  EXPECT_NE(blind.KindOf(a + "/2", reason), nullptr);
  EXPECT_EQ(noTable.AskedKinds(), (std::vector<std::string>{a + "/1", a + "/2"}));
}

// The real file system's answer: an item on a folder's file system gets its kind, a missing
// folder's item the system's reason.
TEST(ItemKindFinder, GivesTheRealKindOrTheReason) {
  testing::TempTree tree;
  const std::string file = tree.File("file.txt");
  ItemKindFinder finder(RealFileSystem());
  std::string reason;
  const FileSystemKind* kind = finder.KindOf(file, reason);
  ASSERT_NE(kind, nullptr) << reason;
  std::string expectedReason;
  EXPECT_EQ(kind->name, RealFileSystem().KindOf(file, expectedReason)->name);
  EXPECT_EQ(finder.KindOf(tree.Path("missing/file.txt"), reason), nullptr);
  EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
}  // namespace stampwright::platform
