#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/check_all.h"
#include "core/catalogue/count_text.h"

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

  for (bool checked : {false, true}) {
    CheckAll(catalogue, checked);
    catalogue.Walk([&](const CatalogueNode& n) { EXPECT_EQ(n.checked, checked); });
  }
  ASSERT_EQ(seen.changes.size(), 2u);
  EXPECT_TRUE(seen.changes[0].dataChanged);

  Catalogue empty;
  empty.AddObserver(&seen);
  CheckAll(empty, false);
  EXPECT_EQ(seen.changes.size(), 2u);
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
  for (const auto& c : cases) EXPECT_EQ(ItemCountText(c.count, c.settings), c.text) << c.count;
}

}  // namespace
}  // namespace stampwright
