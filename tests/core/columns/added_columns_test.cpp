#include "core/columns/added_columns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "core/columns/config_store.h"
#include "core/columns/default_config_document.h"
#include "support/temp_tree.h"

namespace stampwright {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A configuration written before the column existed loads as it always did; showing the column
// appends its description, shown and rightmost, which a save keeps and the next start reads.
TEST(AddedColumns, AnOlderConfigurationGainsTheColumnOnlyWhenItIsShown) {
  testing::TempTree dir;
  const std::string file = dir.File("StampwrightConfig.xml", std::string(kDefaultConfigDocument));
  {
    ConfigStore store(file);
    ColumnList nodes = store.Root().nodes();
    EXPECT_EQ(BuildColumnDescriptions(nodes).columns.size(), 11u);
    EXPECT_EQ(UndescribedAddedColumns(nodes), std::vector<ColumnKind>{ColumnKind::DateSource});

    const ColumnDescription added = AppendAddedColumn(nodes, ColumnKind::DateSource);
    EXPECT_EQ(added.caption, "Date Source");
    EXPECT_EQ(added.kind, ColumnKind::DateSource);
    EXPECT_TRUE(added.shown);
    EXPECT_EQ(added.displayPosition, 11);
    EXPECT_EQ(nodes.Count(), 12u);
    EXPECT_TRUE(UndescribedAddedColumns(nodes).empty());

    // The document's columns now hold it as the window builds it.
    const BuiltColumns built = BuildColumnDescriptions(nodes);
    ASSERT_EQ(built.error, "");
    ASSERT_EQ(built.columns.size(), 12u);
    EXPECT_EQ(built.columns[11].kind, ColumnKind::DateSource);
    EXPECT_EQ(built.columns[11].width, added.width);
    EXPECT_EQ(built.columns[11].displayPosition, 11);
    EXPECT_TRUE(built.columns[11].shown);

    // Neither twice nor a column that is no added one.
    EXPECT_THROW(AppendAddedColumn(nodes, ColumnKind::DateSource), std::invalid_argument);
    EXPECT_THROW(AppendAddedColumn(nodes, ColumnKind::FileName), std::invalid_argument);
    EXPECT_EQ(nodes.Count(), 12u);
    store.Save();
  }
  EXPECT_NE(ReadFile(file).find("<node Name=\"Date Source\" Visible=\"True\" Index=\"11\""),
            std::string::npos);
  ConfigStore again(file);
  EXPECT_TRUE(UndescribedAddedColumns(again.Root().nodes()).empty());
  EXPECT_EQ(BuildColumnDescriptions(again.Root().nodes()).columns.size(), 12u);
}

// A file that describes the column under its name, anywhere and hidden, has nothing to add.
TEST(AddedColumns, ADescriptionAnywhereCounts) {
  const ConfigDocument doc = ParseConfigDocument(
      "<config><nodes><node Name=\"Date Source\" Visible=\"False\" Index=\"0\" Width=\"50\"/>"
      "<node Name=\"File Name\" Visible=\"True\" Index=\"1\" Width=\"50\"/></nodes></config>",
      "test");
  EXPECT_TRUE(UndescribedAddedColumns(doc.nodes()).empty());
  EXPECT_THROW(AppendAddedColumn(doc.nodes(), ColumnKind::DateSource), std::invalid_argument);
}

}  // namespace
}  // namespace stampwright
