#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue/apply_changes.h"
#include "support/fake_file_system.h"
#include "support/scoped_time_zone.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

// A snapshot of many files in a temporary folder, with some items that fail: a missing file, an
// unreadable preview and a creation time (which cannot be set).
class ApplyOnThreadsTest : public ::testing::Test {
 protected:
  testing::ScopedTimeZone berlin_{"Europe/Berlin"};
  testing::TempTree tree_;
  RegionalSettings de_ = RegionalSettings::German();
  ApplySnapshot snapshot_;

  void SetUp() override {
    constexpr std::size_t kItems = 1000;  // several blocks, so that every thread takes some
    for (std::size_t i = 0; i < kItems; ++i) {
      ApplyItem item;
      item.path = tree_.Path("f" + std::to_string(i));
      if (i % 97 != 5) tree_.File("f" + std::to_string(i));  // else missing
      item.previews[2] = i % 2 == 0 ? "01.03.2024 10:00:00" : "02.03.2024 11:30:00";
      item.current[2] = "01.01.2020 00:00:00";
      if (i % 131 == 7) item.previews[2] = "not a time";
      if (i == 400) {
        item.previews[0] = "01.01.2000";
        item.current[0] = "01.01.2001";
      }
      item.walkIndex = i;
      snapshot_.items.push_back(std::move(item));
    }
  }
};

TEST_F(ApplyOnThreadsTest, WritingOnSeveralThreadsGivesTheSameResultsInTheSameOrder) {
  const ApplyResult one = WriteApplySnapshot(snapshot_, de_, platform::RealFileSystem());
  for (const unsigned threads : {2u, 3u}) {
    std::vector<std::size_t> told;
    const ApplyResult many = WriteApplySnapshotOnThreads(snapshot_, de_, platform::RealFileSystem(),
                                                         threads, [&](std::size_t visited) {
                                                           told.push_back(visited);
                                                           return true;
                                                         });
    ASSERT_EQ(many.items.size(), one.items.size());
    for (std::size_t i = 0; i < one.items.size(); ++i) {
      EXPECT_EQ(many.items[i].status, one.items[i].status) << i;
      EXPECT_EQ(many.items[i].reason, one.items[i].reason) << i;
    }
    EXPECT_EQ(many.visited, snapshot_.items.size());
    EXPECT_EQ(many.written, one.written);
    EXPECT_FALSE(many.cancelled);
    EXPECT_EQ(ApplyReport(snapshot_, many, de_), ApplyReport(snapshot_, one, de_));
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), snapshot_.items.size());
  }
  EXPECT_LT(one.written, one.visited);  // the failing items did fail
  const struct stat st = testing::LStat(snapshot_.items[2].path);
  EXPECT_EQ(st.st_mtim.tv_sec, 1709283600);  // 01.03.2024 10:00:00 in Berlin
}

TEST_F(ApplyOnThreadsTest, ACancelStopsEveryThreadAndCountsWhatWasVisited) {
  // One millisecond per write: long enough that no thread can finish the whole snapshot before
  // the calling thread has asked whether to go on.
  testing::FakeFileSystem slow;
  slow.writeDelay = std::chrono::milliseconds(1);
  const ApplyResult result = WriteApplySnapshotOnThreads(
      snapshot_, de_, slow, 2, [](std::size_t visited) { return visited < 10; });
  EXPECT_TRUE(result.cancelled);
  std::size_t visited = 0;
  std::size_t written = 0;
  for (const ApplyItemResult& item : result.items) {
    visited += item.status != ApplyStatus::NotVisited ? 1 : 0;
    written += item.status == ApplyStatus::Written ? 1 : 0;
  }
  EXPECT_EQ(result.visited, visited);
  EXPECT_EQ(result.written, written);
  EXPECT_GE(visited, 10u);
  EXPECT_LT(visited, snapshot_.items.size());
  const std::string report = ApplyReport(snapshot_, result, de_);
  EXPECT_NE(report.find("Cancelled: " + std::to_string(snapshot_.items.size() - visited) +
                        " checked entries were not visited."),
            std::string::npos)
      << report;
}

}  // namespace
}  // namespace stampwright
