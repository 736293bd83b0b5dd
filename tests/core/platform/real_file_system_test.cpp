#include "core/platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/file_places.h"
#include "support/temp_tree.h"

namespace stampwright::platform {
namespace {

// Each kind given is set to the nanosecond; each kind left out keeps its time exactly; a link is
// set itself; a missing path fails with the system's reason whichever kinds are given.
TEST(RealFileSystem, SetsTheTimesGivenAndLeavesTheOthersExactly) {
  testing::TempTree tree;
  const std::string file = tree.File("file.txt");
  const std::string link = tree.Link("link", file);
  const std::string missing = tree.Path("missing");
  const FileInstant old{1'000'000'000, 111'111'111};
  const FileInstant fresh{1'700'000'000, 222'222'222};

  struct Case {
    const char* what;
    std::optional<FileInstant> access, write;
  };
  const std::vector<Case> cases = {
      {"both", fresh, fresh},
      {"access only", fresh, std::nullopt},
      {"write only", std::nullopt, fresh},
      {"neither", std::nullopt, std::nullopt},
  };
  FileSystem& fs = RealFileSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& path : {file, link}) {
      testing::SetItemTimes(file, old.seconds, old.seconds, old.nanoseconds, old.nanoseconds);
      testing::SetItemTimes(link, old.seconds, old.seconds, old.nanoseconds, old.nanoseconds);
      std::string reason;
      EXPECT_TRUE(fs.SetTimes(path, c.access, c.write, reason)) << reason;
      const auto info = fs.ReadItem(path, reason);
      ASSERT_TRUE(info) << reason;
      EXPECT_EQ(info->isSymlink, path == link);
      EXPECT_EQ(info->times.access, c.access.value_or(old));
      EXPECT_EQ(info->times.write, c.write.value_or(old));
      const std::string other = path == link ? file : link;
      EXPECT_EQ(fs.ReadItem(other, reason)->times.write, old);
    }
    std::string reason;
    EXPECT_FALSE(fs.SetTimes(missing, c.access, c.write, reason));
    EXPECT_EQ(reason, "No such file or directory");
  }
  std::string reason;
  EXPECT_FALSE(fs.ReadItem(missing, reason));
  EXPECT_EQ(reason, "No such file or directory");
}

// A folder above the item swapped for a link: the call fails and the link's target is untouched,
// whether the link leads to a folder or to a file that stands where the folder did. The same for
// the file system of one writing thread, which keeps the folder of its last item open, also when
// the folder was reached once before the swap.
TEST(RealFileSystem, GoesDownTheFoldersAboveAnItemWithoutFollowingALink) {
  testing::TempTree tree;
  tree.Folder("outside");
  const std::string target = tree.File("outside/f.txt");
  testing::SetItemTimes(target, 5, 6);
  tree.Folder("data");
  tree.Folder("data/was");
  tree.File("data/was/f.txt");
  tree.Link("data/sub", tree.Path("outside"));
  tree.Link("data/deeper", tree.Path("data"));  // a link back into the tree is no way either
  const FileInstant fresh{1'700'000'000, 0};
  const std::unique_ptr<FileSystem> ownThread = RealFileSystem().ForOneThread();
  ASSERT_NE(ownThread, nullptr);
  for (FileSystem* fs : {&RealFileSystem(), ownThread.get()}) {
    SCOPED_TRACE(fs == ownThread.get() ? "one thread's" : "shared");
    std::string reason;
    // Reached once as a folder, then swapped for a link to the outside.
    const std::string swapped = tree.Path("data/was");
    if (fs == ownThread.get()) {
      ASSERT_TRUE(fs->ReadItem(swapped + "/f.txt", reason)) << reason;
      ASSERT_EQ(std::filesystem::remove_all(swapped), 2u);
      tree.Link("data/was", tree.Path("outside"));
    }
    for (const std::string& path : {tree.Path("data/sub/f.txt"), tree.Path("data/deeper/sub/f.txt"),
                                    target + "/x", tree.Path("data/was/f.txt")}) {
      if (fs != ownThread.get() && path == tree.Path("data/was/f.txt")) continue;
      SCOPED_TRACE(path);
      reason.clear();
      EXPECT_FALSE(fs->SetTimes(path, fresh, fresh, reason));
      EXPECT_NE(reason.find("changed during the run"), std::string::npos) << reason;
      reason.clear();
      EXPECT_FALSE(fs->ReadItem(path, reason));
      EXPECT_NE(reason.find("changed during the run"), std::string::npos) << reason;
      reason.clear();
      EXPECT_FALSE(fs->SetCreationTime(path, fresh, reason));
      EXPECT_NE(reason.find("changed during the run"), std::string::npos) << reason;
    }
    EXPECT_EQ(fs->ReadItem(target, reason)->times.write, (FileInstant{6, 0}));
    // The root folder and the items right below it have no folder above them but "/".
    EXPECT_TRUE(fs->ReadItem("/", reason)) << reason;
    EXPECT_TRUE(fs->ReadItem("/tmp", reason)) << reason;
  }
}

// The real folders above an item, the item itself as it is.
TEST(WithRealFolders, ResolvesTheFoldersAboveTheLastPart) {
  testing::TempTree tree;
  tree.Folder("real");
  tree.File("real/a.txt");
  tree.Link("linked", tree.Path("real"));
  tree.Link("real/link-to-a", tree.Path("real/a.txt"));
  const std::string real = tree.Path("real");
  struct Case {
    std::string given;
    std::string expected;
  };
  const Case cases[] = {
      {tree.Path("linked/a.txt"), real + "/a.txt"},
      {tree.Path("linked/./link-to-a"), real + "/link-to-a"},  // the link stays the link
      {tree.Path("linked"), tree.Path("linked")},
      {tree.Path("linked/"), real + "/"},  // a trailing "/" asks for the folder
      {tree.Path("real/../linked/a.txt"), real + "/a.txt"},
      {tree.Path("linked/.."), tree.Root()},
      {"/", "/"},
      {tree.Path("missing/a.txt"), tree.Path("missing/a.txt")},
  };
  for (const Case& c : cases) EXPECT_EQ(WithRealFolders(c.given), c.expected) << c.given;
}

}  // namespace
}  // namespace stampwright::platform
