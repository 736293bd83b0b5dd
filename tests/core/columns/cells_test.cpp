/*
 * Tests how list cells are filled, sized, coloured and laid out from the column configuration.
 * FormatSizeText and CellText produce each kind's text, ColumnFit gives built-in widths and the
 * widest sample texts, and ColumnKindOf and AlignmentOf read names and alignments.
 * DisplayPositionsFromIndexes turns Index values into display positions, and
 * BuildColumnDescriptions reads the node list into ColumnDescriptions. Through ListController,
 * cells are looked up by a description's place in the document, backgrounds follow the change
 * flags by column index, and SaveColumnLayout writes widths, visibility and positions back to the
 * configuration file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "core/columns/cell_text.h"
#include "core/columns/column_fit.h"
#include "core/columns/column_layout.h"
#include "core/columns/config_document.h"
#include "core/columns/default_config_document.h"
#include "core/columns/number_text.h"

namespace stampwright {
namespace {

using testing::ColumnsFixture;
using testing::EntryWithTexts;

// Shared United States settings, with comma thousands separators, a period for decimals and a
// 12-hour clock, as the expected texts show.
const RegionalSettings kUS = RegionalSettings::EnglishUnitedStates();

// The unit is the largest of B, KB, MB and GB that the value reaches, dividing by 1024 per step,
// and rounding to two places comes afterwards. So 1048575 bytes, 1023.999 KB, shows as 1,024.00 KB
// and is not moved to MB, and 1152 bytes, 1.125 KB, rounds up to 1.13. Blank-padded numbers are
// read, empty or non-numeric text gives an empty cell, and a negative count stays in bytes.
TEST(SizeText, UnitsSeparatorsAndRoundingUnderUnitedStatesSettings) {
  struct Case {
    const char* bytes;
    const char* shown;
  };
  for (Case c : std::vector<Case>{
           {"0", "0.00 B"},
           {"1", "1.00 B"},
           {"1023", "1,023.00 B"},
           {"1024", "1.00 KB"},
           {"1152", "1.13 KB"},  // 1.125: halves go up
           {"1536", "1.50 KB"},
           {"1048575", "1,024.00 KB"},  // rounds up, stays in KB
           {"1048576", "1.00 MB"},
           {"1073741823", "1,024.00 MB"},
           {"1073741824", "1.00 GB"},
           {"1099511627776", "1,024.00 GB"},  // no unit beyond GB
           {"1125899906842624", "1,048,576.00 GB"},
           {"", ""},  // empty is not zero
           {"12a", ""},
           {"1,024", ""},  // thousands separators are not read
           {" 2048 ", "2.00 KB"},
           {"-5", "-5.00 B"},
       }) {
    EXPECT_EQ(FormatSizeText(c.bytes, kUS), c.shown) << "'" << c.bytes << "'";
  }
  // Other settings bring their own separators.
  EXPECT_EQ(FormatSizeText("1048575", RegionalSettings::German()), "1.024,00 KB");
  // German settings swap the separators: a period for thousands and a comma for decimals.
  EXPECT_EQ(FormatSizeText("1536", RegionalSettings::German()), "1,50 KB");
}

// The entry keeps a raw text per kind. Only FileSize is formatted as a size and SizePercentage
// gains a percent sign; the other kinds pass through unchanged, and a null entry gives an empty
// cell.
TEST(CellText, EachKindShowsItsTextAndOnlySizeAndPercentageAreFormatted) {
  FileEntry e = EntryWithTexts("report.txt", "file", "1536");
  e.SetText(ColumnKind::FullPath, "/home/u/report.txt");
  e.SetText(ColumnKind::SizePercentage, "12.5");

  EXPECT_EQ(CellText(ColumnKind::FileName, &e, kUS), "report.txt");
  EXPECT_EQ(CellText(ColumnKind::FullPath, &e, kUS), "/home/u/report.txt");
  EXPECT_EQ(CellText(ColumnKind::FileSize, &e, kUS), "1.50 KB");
  EXPECT_EQ(CellText(ColumnKind::SizePercentage, &e, kUS), "12.5%");
  EXPECT_EQ(CellText(ColumnKind::FileType, &e, kUS), "file");
  EXPECT_EQ(CellText(ColumnKind::Description, &e, kUS), "");  // never filled
  EXPECT_EQ(CellText(ColumnKind::FileName, nullptr, kUS), "");

  e.SetText(ColumnKind::SizePercentage, "");
  EXPECT_EQ(CellText(ColumnKind::SizePercentage, &e, kUS), "");  // not a lone "%"
}

// Names match exactly, including the stored spelling Write Time Perview, so another letter case or
// a name outside the built-in eleven has no width. Under a 12-hour clock WidestCellTexts offers
// both an AM and a PM sample, under German settings two 24-hour samples, and for FullPath none.
TEST(ColumnFit, BuiltInWidthsByNameAndTheWidestTextsOfTimeAndSizeColumns) {
  EXPECT_EQ(BuiltInColumnWidth("File Name"), 172);
  EXPECT_EQ(BuiltInColumnWidth("File Size"), 84);
  EXPECT_EQ(BuiltInColumnWidth("Write Time Perview"), 120);
  EXPECT_EQ(BuiltInColumnWidth("file name"), std::nullopt);
  EXPECT_EQ(BuiltInColumnWidth("File Ext"), std::nullopt);  // not among the eleven

  const RegionalSettings us = RegionalSettings::EnglishUnitedStates();
  const RegionalSettings de = RegionalSettings::German();
  EXPECT_EQ(WidestCellTexts(ColumnKind::CreateTime, us),
            (std::vector<std::string>{"12/28/2028 10:58:58 AM", "12/28/2028 10:58:58 PM"}));
  EXPECT_EQ(WidestCellTexts(ColumnKind::WritePreview, de),
            (std::vector<std::string>{"28.12.2028 10:58:58", "28.12.2028 22:58:58"}));
  EXPECT_EQ(WidestCellTexts(ColumnKind::FileSize, us), std::vector<std::string>{"1,023.50 MB"});
  EXPECT_TRUE(WidestCellTexts(ColumnKind::FullPath, us).empty());
}

// Each name's position in ColumnNames is its ColumnKind value. Near misses, including a different
// letter case, trailing blanks and the empty name, fall back to FileName.
TEST(ColumnKindOf, NamesMatchExactlyAndUnknownNamesShowTheFileName) {
  for (std::size_t k = 0; k < ColumnNames.size(); ++k) {
    EXPECT_EQ(ColumnKindOf(ColumnNames[k]), static_cast<ColumnKind>(k)) << ColumnNames[k];
  }
  for (const char* other : {"file type", "File Type ", "FILE SIZE", "", "Create Time Preview"}) {
    EXPECT_EQ(ColumnKindOf(other), ColumnKind::FileName) << other;
  }
}

// Only the exact lower-case words right and center select those alignments; any other text is
// Left.
TEST(ColumnAlignment, OnlyExactRightAndCenterAreNotLeft) {
  EXPECT_EQ(AlignmentOf("right"), ColumnAlignment::Right);
  EXPECT_EQ(AlignmentOf("center"), ColumnAlignment::Center);
  for (const char* left : {"left", "Right", "Center", "RIGHT", "", " right", "centre"}) {
    EXPECT_EQ(AlignmentOf(left), ColumnAlignment::Left) << left;
  }
}

// When the Index values are not a permutation, each column in turn is taken out of the display
// order and put back at its Index, a negative or too large Index meaning last. For {1, 1, 1},
// column 0 to place 1 gives order 1,0,2, column 1 to place 1 gives 0,1,2, and column 2 to place 1
// gives 0,2,1. So columns 0, 1 and 2 sit at positions 0, 2 and 1.
TEST(DisplayPositions, APermutationStandsAndOtherIndexValuesAreAppliedOneAtATime) {
  struct Case {
    std::vector<int> indexes;
    std::vector<int> positions;
  };
  for (const Case& c : std::vector<Case>{
           {{0, 1, 2, 3}, {0, 1, 2, 3}},
           {{1, 2, 0, 3}, {1, 2, 0, 3}},  // a permutation is taken as it is...
           {{3, 2, 1, 0}, {3, 2, 1, 0}},
           {{2, 3, 1, 0}, {2, 3, 1, 0}},  // ...also where moving one at a time would not
           {{1, 1, 1}, {0, 2, 1}},        // not a permutation: the moves decide
           {{-1, 0, 1}, {2, 0, 1}},       // negative: last
           {{9, 9, 0}, {1, 2, 0}},        // beyond the last: last
           {{0, 0, 0, 0}, {3, 2, 1, 0}},
           {{}, {}},
       }) {
    EXPECT_EQ(DisplayPositionsFromIndexes(c.indexes), c.positions)
        << ::testing::PrintToString(c.indexes);
  }
}

// The fixture's default document has eleven descriptions. The two copy-from columns at 9 and 10
// start hidden, and File Size is right-aligned with width 84.
TEST(BuildColumns, TheDefaultConfigurationGivesElevenColumnsAsConfigured) {
  ColumnsFixture f;
  BuiltColumns built = f.Ctrl().BuildColumns(f.Config().Root().nodes());
  EXPECT_EQ(built.error, "");
  ASSERT_EQ(built.columns.size(), 11u);
  const ColumnDescription& size = built.columns[2];
  EXPECT_EQ(size.caption, "File Size");
  EXPECT_EQ(size.kind, ColumnKind::FileSize);
  EXPECT_EQ(size.width, 84);
  EXPECT_EQ(size.alignment, ColumnAlignment::Right);
  EXPECT_EQ(size.displayPosition, 2);
  EXPECT_TRUE(size.shown);
  EXPECT_EQ(built.columns[0].alignment, ColumnAlignment::Left);
  EXPECT_EQ(built.columns[4].kind, ColumnKind::CreatePreview);
  EXPECT_FALSE(built.columns[9].shown);
  EXPECT_FALSE(built.columns[10].shown);
  EXPECT_EQ(built.columns[10].displayPosition, 10);
}

// The same body under three roots, with versionNo 2, 7 or none, must build identically. Visible
// accepts true and 0, and Align center gives Center while Center gives Left. An unknown name keeps
// its caption and shows as FileName.
TEST(BuildColumns, VersionNumberAndUnknownNamesAndAlignmentCase) {
  const std::string body =
      "<nodes><node Name=\"File Size\" Visible=\"true\" Index=\"1\" Width=\"90\" Align=\"center\"/>"
      "<node Name=\"Mystery\" Visible=\"0\" Index=\"0\" Width=\"50\" Align=\"Center\"/></nodes>";
  std::vector<BuiltColumns> results;
  for (const std::string root :
       {"<config versionNo=\"2\">", "<config versionNo=\"7\">", "<config>"}) {
    ConfigDocument doc = ParseConfigDocument(root + body + "</config>", "t");
    results.push_back(BuildColumnDescriptions(doc.nodes()));
  }
  for (const BuiltColumns& b : results) {
    EXPECT_EQ(b.error, "");
    ASSERT_EQ(b.columns.size(), 2u);
    EXPECT_EQ(b.columns[0].caption, results[0].columns[0].caption);
    EXPECT_EQ(b.columns[0].width, 90);
    EXPECT_EQ(b.columns[0].alignment, ColumnAlignment::Center);
    EXPECT_EQ(b.columns[0].displayPosition, 1);
    EXPECT_TRUE(b.columns[0].shown);
    EXPECT_EQ(b.columns[1].caption, "Mystery");
    EXPECT_EQ(b.columns[1].kind, ColumnKind::FileName);
    EXPECT_EQ(b.columns[1].alignment, ColumnAlignment::Left);
    EXPECT_EQ(b.columns[1].displayPosition, 0);
    EXPECT_FALSE(b.columns[1].shown);
  }
}

// Reading has two passes, and the first reads captions and widths. It stops at a bad Width before
// any column is positioned or hidden, so A sits at position 0 and is shown though its Visible is
// False. The error quotes the bad value, and the failing column is already in the list.
TEST(BuildColumns, AnUnreadableDescriptionStopsTheBuildAndIsReported) {
  // A bad Width: the first pass stops; nothing is positioned or hidden.
  ConfigDocument badWidth = ParseConfigDocument(
      "<config><nodes><node Name=\"A\" Visible=\"False\" Index=\"1\" Width=\"10\"/>"
      "<node Name=\"B\" Visible=\"True\" Index=\"0\" Width=\"wide\"/>"
      "<node Name=\"C\" Visible=\"True\" Index=\"2\" Width=\"30\"/></nodes></config>",
      "t");
  BuiltColumns w = BuildColumnDescriptions(badWidth.nodes());
  EXPECT_NE(w.error.find("'wide'"), std::string::npos) << w.error;
  ASSERT_EQ(w.columns.size(), 2u);
  EXPECT_EQ(w.columns[0].width, 10);
  EXPECT_EQ(w.columns[1].caption, "B");
  EXPECT_TRUE(w.columns[0].shown);
  EXPECT_EQ(w.columns[0].displayPosition, 0);

  // A bad Visible: the columns before it have their places and visibility.
  ConfigDocument badVisible = ParseConfigDocument(
      "<config><nodes><node Name=\"A\" Visible=\"False\" Index=\"2\" Width=\"10\"/>"
      "<node Name=\"B\" Visible=\"yes\" Index=\"0\" Width=\"20\"/>"
      "<node Name=\"C\" Visible=\"False\" Index=\"1\" Width=\"30\"/></nodes></config>",
      "t");
  // The second pass reads each column's Index, applies the move, then reads Visible; it stops at
  // B's Visible, so C keeps its default visibility.
  BuiltColumns v = BuildColumnDescriptions(badVisible.nodes());
  EXPECT_NE(v.error.find("'yes'"), std::string::npos) << v.error;
  ASSERT_EQ(v.columns.size(), 3u);
  EXPECT_FALSE(v.columns[0].shown);
  EXPECT_TRUE(v.columns[2].shown);  // not reached
  // A moved to the end, then B to the front (its Index was read before its Visible).
  EXPECT_EQ(v.columns[0].displayPosition, 2);
  EXPECT_EQ(v.columns[1].displayPosition, 0);
  EXPECT_EQ(v.columns[2].displayPosition, 1);
}

// Columns are taken by their place in the document, five here. The lower-case file type is no
// known name, so it shows the file name and its icon. Index -1 gives an empty cell; index 5, past
// the last description, gives empty text too, but makes CellHint and ColumnShowsIcon throw
// ConfigValueError.
TEST(CellDisplay, TextHintAndIconFollowTheColumnsName) {
  ColumnsFixture f(
      "<config><nodes>"
      "<node Name=\"File Type\"/><node Name=\"file type\"/><node Name=\"Size Percentage\"/>"
      "<node Name=\"File Size\"/><node Name=\"Description\"/></nodes></config>");
  CatalogueNode& n = f.GetCatalogue().AddTopLevel(EntryWithTexts("notes.txt", "file", "2048"));
  n.entry.SetText(ColumnKind::SizePercentage, "40");
  ListController& c = f.Ctrl();

  EXPECT_EQ(c.CellText(n, 0), "file");
  EXPECT_EQ(c.CellText(n, 1), "notes.txt");  // another letter case is not the name
  EXPECT_EQ(c.CellText(n, 2), "40%");
  EXPECT_EQ(c.CellText(n, 3), "2.00 KB");
  EXPECT_EQ(c.CellText(n, 4), "");
  EXPECT_EQ(c.CellText(n, 5), "");  // no description: an empty cell, no error
  EXPECT_EQ(c.CellText(n, -1), "");
  EXPECT_EQ(c.CellHint(n, 3), "2.00 KB");
  EXPECT_THROW(c.CellHint(n, 5), ConfigValueError);

  EXPECT_FALSE(c.ColumnShowsIcon(0));
  EXPECT_TRUE(c.ColumnShowsIcon(1));
  EXPECT_FALSE(c.ColumnShowsIcon(3));
  EXPECT_THROW(c.ColumnShowsIcon(5), ConfigValueError);
}

// A changed entry's cell is PendingPreview when its column index is the preview of a kind that
// took part (4 for Create, 6 for Access, 8 for Write), whether or not the row is checked.
// Otherwise a checked row is CheckedRow and an unchecked one is List. Column 19 matches no preview
// index.
TEST(CellBackground, CheckedRowsAndPendingPreviewsByColumnIndex) {
  struct Case {
    bool checked;
    bool changed;
    int column;
    bool create, access, write;
    CellBackground expected;
  };
  using B = CellBackground;
  for (const Case& c : std::vector<Case>{
           {true, false, 4, true, true, true, B::CheckedRow},  // not changed: no highlight
           {false, false, 0, false, false, false, B::List},
           {true, true, 4, true, false, false, B::PendingPreview},
           {true, true, 6, true, false, false, B::CheckedRow},  // Access did not take part
           {true, true, 8, true, false, false, B::CheckedRow},
           {true, true, 6, false, true, false, B::PendingPreview},
           {true, true, 8, false, false, true, B::PendingPreview},
           {false, true, 4, true, false, false, B::PendingPreview},  // unchecked but changed
           {false, true, 5, true, true, true, B::List},
           {true, true, 19, true, true, true, B::CheckedRow},  // kind numbers do not count
       }) {
    EXPECT_EQ(CellBackgroundOf(c.checked, c.changed, c.column, {c.create, c.access, c.write}),
              c.expected)
        << c.checked << c.changed << " column " << c.column;
  }
  EXPECT_EQ(kCheckedRowColour, (RgbColour{204, 234, 255}));
}

TEST(CellBackground, TheControllerLooksAtColumnIndexesNotNames) {
  // Description 4 is "File Size" here: it is highlighted after a change of the Create time.
  std::string doc(kDefaultConfigDocument);
  // 19 is the length of Create Time Perview, so only the name is replaced and the rest of the
  // document stays.
  doc.replace(doc.find("Create Time Perview"), 19, "File Size");
  ColumnsFixture f(doc);
  CatalogueNode& n = f.GetCatalogue().AddTopLevel(EntryWithTexts("a", "file", "1"));
  // Setting PendingWrite makes the entry count as changed, so column 4 highlights once Create is
  // recorded as taking part.
  n.entry.PendingWrite = true;
  f.Ctrl().RecordChangeFlags({true, false, false});
  EXPECT_EQ(f.Ctrl().CellText(n, 4), "1.00 B");
  EXPECT_EQ(f.Ctrl().CellBackgroundAt(n, 4), CellBackground::PendingPreview);
  EXPECT_EQ(f.Ctrl().CellBackgroundAt(n, 6), CellBackground::CheckedRow);
  n.checked = false;
  EXPECT_EQ(f.Ctrl().CellBackgroundAt(n, 4), CellBackground::PendingPreview);
  EXPECT_EQ(f.Ctrl().CellBackgroundAt(n, 0), CellBackground::List);
}

// Reads the whole file as bytes so the saved text can be compared before and after a save.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Layouts are given per description in document order and copied from the built columns, so only
// the edits below differ. Moving File Size to 0 pushes File Name and Full Path to 1 and 2, which
// are written as their Index values.
TEST(SaveColumnLayout, WritesWidthVisibilityAndPositionOfEveryColumnAndSaves) {
  ColumnsFixture f;
  BuiltColumns built = f.Ctrl().BuildColumns(f.Config().Root().nodes());
  // "File Size" dragged to the far left, the copy-from columns shown, one column widened.
  std::vector<ColumnLayout> layout;
  for (const ColumnDescription& c : built.columns) {
    layout.push_back({c.width, c.shown, c.displayPosition});
  }
  layout[2].displayPosition = 0;
  layout[0].displayPosition = 1;
  layout[1].displayPosition = 2;
  layout[9].shown = layout[10].shown = true;
  layout[0].width = 95;
  f.Ctrl().SaveColumnLayout(layout);

  const std::string saved = ReadFile(f.ConfigFile());
  // rfind at position 0 checks that the file begins with the root element carrying versionNo 2.
  EXPECT_EQ(saved.rfind("<config versionNo=\"2\">", 0), 0u);
  EXPECT_NE(saved.find("<node Name=\"File Name\" Visible=\"True\" Index=\"1\" "
                       "DefaultExport=\"True\" Width=\"95\" ReadOnly=\"True\" Align=\"left\"/>"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("<node Name=\"Full Path\" Visible=\"True\" Index=\"2\""), std::string::npos);
  EXPECT_NE(saved.find("<node Name=\"File Size\" Visible=\"True\" Index=\"0\""), std::string::npos);
  EXPECT_NE(saved.find("<node Name=\"Copy From File Name\" Visible=\"True\" Index=\"9\""),
            std::string::npos);
  EXPECT_NE(saved.find("<node Name=\"Copy From Full Path\" Visible=\"True\" Index=\"10\""),
            std::string::npos);

  // The next run builds the same columns.
  ConfigStore next(f.ConfigFile());
  BuiltColumns again = BuildColumnDescriptions(next.Root().nodes());
  ASSERT_EQ(again.columns.size(), 11u);
  // Every layout value must come back from the file, which shows that the save wrote every
  // description.
  for (std::size_t i = 0; i < layout.size(); ++i) {
    EXPECT_EQ(again.columns[i].width, layout[i].width) << i;
    EXPECT_EQ(again.columns[i].shown, layout[i].shown) << i;
    EXPECT_EQ(again.columns[i].displayPosition, layout[i].displayPosition) << i;
  }
}

// Twelve layouts meet eleven descriptions. The layouts are written into the in-memory nodes one by
// one, and the throw at the twelfth comes before the save, so the file keeps its bytes while node
// 10 already holds width 50.
TEST(SaveColumnLayout, MoreColumnsThanDescriptionsLeavesTheFileUnsaved) {
  ColumnsFixture f;
  const std::string before = ReadFile(f.ConfigFile());
  std::vector<ColumnLayout> layout(12, ColumnLayout{50, true, 0});
  EXPECT_THROW(f.Ctrl().SaveColumnLayout(layout), ConfigValueError);
  EXPECT_EQ(ReadFile(f.ConfigFile()), before);
  EXPECT_EQ(f.Config().Root().nodes().Node(10).Width(), 50);  // in memory, up to the fault
}

}  // namespace
}  // namespace stampwright
