#include "core/platform/file_system.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace stampwright::platform
