/*
 * Tests that a window place round-trips through the configuration document: its position, size,
 * maximized flag, sort column, direction and last folder. The place is kept as one window element
 * after the nodes, and a second write replaces it. The columns and the version number read the
 * same with it. A window element with an unreadable, out-of-range or missing attribute reads as no
 * place at all.
 */
#include "core/columns/window_place.h"

#include <gtest/gtest.h>

#include <string>

#include "core/columns/column_layout.h"
#include "core/columns/default_config_document.h"

namespace stampwright {
namespace {

// Equal when the build errors match and each column has the same caption, width, display position
// and shown flag; other column fields are not compared.
bool SameColumns(const BuiltColumns& a, const BuiltColumns& b) {
  if (a.columns.size() != b.columns.size() || a.error != b.error) return false;
  for (std::size_t i = 0; i < a.columns.size(); ++i) {
    const ColumnDescription& x = a.columns[i];
    const ColumnDescription& y = b.columns[i];
    if (x.caption != y.caption || x.width != y.width || x.displayPosition != y.displayPosition ||
        x.shown != y.shown)
      return false;
  }
  return true;
}

// The window's place is one element beside the columns: written, read back, replaced; the
// columns read from the document, by this version or one that knows no window element, are the
// same as without it.
TEST(WindowPlace, IsKeptBesideTheColumnsWhichReadAsBefore) {
  // The default document holds no window element, so it gives the column layout to compare against
  // later.
  const ConfigDocument plain = ParseConfigDocument(kDefaultConfigDocument, "default");
  EXPECT_EQ(ReadWindowPlace(plain), std::nullopt);
  const BuiltColumns before = BuildColumnDescriptions(plain.nodes());

  WindowPlace place;
  place.left = -20;
  place.top = 35;
  place.width = 1200;
  place.height = 700;
  place.maximized = true;
  place.sortColumn = 2;
  place.sortDirection = SortOrder::Descending;
  place.lastFolder = "/home/u/Fotos 2024/ü";
  WriteWindowPlace(plain, place);
  place.width = 1210;
  WriteWindowPlace(plain, place);  // replaces, does not add

  const std::string text = plain.XmlText();
  // find and rfind meet at one position only when a single window element exists, and it must lie
  // after the closing nodes tag.
  EXPECT_EQ(text.find("<window"), text.rfind("<window"));
  EXPECT_GT(text.find("<window"), text.find("</nodes>"));
  const ConfigDocument again = ParseConfigDocument(text, "saved");
  const std::optional<WindowPlace> read = ReadWindowPlace(again);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->left, -20);
  EXPECT_EQ(read->top, 35);
  EXPECT_EQ(read->width, 1210);
  EXPECT_EQ(read->height, 700);
  EXPECT_TRUE(read->maximized);
  EXPECT_EQ(read->sortColumn, 2);
  EXPECT_EQ(read->sortDirection, SortOrder::Descending);
  EXPECT_EQ(read->lastFolder, "/home/u/Fotos 2024/ü");
  EXPECT_TRUE(SameColumns(BuildColumnDescriptions(again.nodes()), before));
  // Adding the window element leaves the document's version number as it was.
  EXPECT_EQ(again.versionNo(), plain.versionNo());
}

// A window element that cannot be read, or holds no sensible window, is passed over.
TEST(WindowPlace, AnElementThatCannotBeReadIsPassedOver) {
  // A complete, sensible set with no sort column (-1), read as a place so the failures below come
  // from their own attributes.
  const std::string good =
      R"(Left="10" Top="10" Width="900" Height="500" Maximized="False" SortColumn="-1" )"
      R"(SortDirection="ascending")";
  ASSERT_TRUE(ReadWindowPlace(
                  ParseConfigDocument("<config><nodes/><window " + good + "/></config>", "good"))
                  .has_value());
  // The sets fail by a non-numeric width, a zero width, a far too large height, a maximized value
  // of maybe, a sort column below -1, an unknown direction, or a missing Left.
  const char* bad[] = {
      R"(Left="10" Top="10" Width="abc" Height="500" Maximized="False" SortColumn="-1" SortDirection="ascending")",
      R"(Left="10" Top="10" Width="0" Height="500" Maximized="False" SortColumn="-1" SortDirection="ascending")",
      R"(Left="10" Top="10" Width="900" Height="500000" Maximized="False" SortColumn="-1" SortDirection="ascending")",
      R"(Left="10" Top="10" Width="900" Height="500" Maximized="maybe" SortColumn="-1" SortDirection="ascending")",
      R"(Left="10" Top="10" Width="900" Height="500" Maximized="False" SortColumn="-2" SortDirection="ascending")",
      R"(Left="10" Top="10" Width="900" Height="500" Maximized="False" SortColumn="1" SortDirection="up")",
      R"(Top="10" Width="900" Height="500" Maximized="False" SortColumn="1" SortDirection="ascending")",
  };
  for (const char* attributes : bad) {
    const ConfigDocument doc = ParseConfigDocument(
        std::string("<config><nodes/><window ") + attributes + "/></config>", "bad");
    EXPECT_EQ(ReadWindowPlace(doc), std::nullopt) << attributes;
  }
}

}  // namespace
}  // namespace stampwright
