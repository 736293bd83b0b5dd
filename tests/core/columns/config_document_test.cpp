/*
 * Tests the column configuration document: the built-in default text, the readers and writers for
 * boolean and integer attribute texts, and the views over a parsed XML tree. ParseConfigDocument
 * gives a ConfigDocument whose nodes() and vnodes() return ColumnList views of node elements, and
 * each ColumnNode reads its attributes only when asked. A malformed value therefore passes the
 * parse and fails only when its typed getter runs. Setters and getters of absent texts write into
 * the shared tree that XmlText serializes, so every view sees the same changes.
 */
#include "core/columns/config_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/columns/default_config_document.h"

namespace stampwright {
namespace {

// One expected default column, held as the literal attribute texts, so the document is compared as
// a string before any value is parsed.
struct Row {
  const char* name;
  const char* visible;
  const char* index;
  const char* defaultExport;
  const char* width;
  const char* readOnly;
  const char* align;
};

// The eleven default descriptions in document order; each Index equals the row's position, which
// the read-back loop relies on.
const std::vector<Row> kDefaultRows = {
    {"File Name", "True", "0", "True", "172", "True", "left"},
    {"Full Path", "True", "1", "True", "173", "True", "left"},
    {"File Size", "True", "2", "True", "84", "True", "right"},
    {"Create Time", "True", "3", "True", "120", "True", "right"},
    {"Create Time Perview", "True", "4", "True", "120", "False", "right"},
    {"Access Time", "True", "5", "True", "120", "True", "right"},
    {"Access Time Perview", "True", "6", "True", "120", "False", "right"},
    {"Write Time", "True", "7", "True", "120", "True", "right"},
    {"Write Time Perview", "True", "8", "True", "120", "False", "right"},
    {"Copy From File Name", "False", "9", "True", "172", "False", "left"},
    {"Copy From Full Path", "False", "10", "True", "173", "False", "left"},
};

TEST(DefaultConfigDocument, IsExactlyTheDocumentBuiltFromTheColumnTable) {
  // The whole document is one line: tabs separate the elements but no line break appears, which
  // the find_first_of check below confirms.
  std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><config versionNo=\"2\">\t<nodes>";
  for (const Row& r : kDefaultRows) {
    expected += std::string("\t\t<node Name=\"") + r.name + "\" Visible=\"" + r.visible +
                "\" Index=\"" + r.index + "\" DefaultExport=\"" + r.defaultExport + "\" Width=\"" +
                r.width + "\" ReadOnly=\"" + r.readOnly + "\" Align=\"" + r.align + "\"/>";
  }
  expected += "\t</nodes></config>";

  // Pins the byte length, so any change to the built-in text, even in whitespace, fails here as
  // well as in the full comparison.
  EXPECT_EQ(kDefaultConfigDocument.size(), 1397u);
  EXPECT_EQ(std::string(kDefaultConfigDocument), expected);
  EXPECT_EQ(kDefaultConfigDocument.find_first_of("\r\n"), std::string_view::npos);

  // And it reads back as those eleven descriptions.
  ConfigDocument root = ParseConfigDocument(kDefaultConfigDocument, "default");
  EXPECT_EQ(root.versionNo(), 2);
  ColumnList nodes = root.nodes();
  ASSERT_EQ(nodes.Count(), kDefaultRows.size());
  for (std::size_t i = 0; i < kDefaultRows.size(); ++i) {
    SCOPED_TRACE(i);
    ColumnNode n = nodes.Node(i);
    EXPECT_EQ(n.Name(), kDefaultRows[i].name);
    // The table holds texts, so only "True" maps to true here.
    EXPECT_EQ(n.Visible(), std::string(kDefaultRows[i].visible) == "True");
    // Read-back Index must equal the position, 0 through 10.
    EXPECT_EQ(n.Index(), static_cast<int>(i));
    EXPECT_EQ(n.Width(), std::stoi(kDefaultRows[i].width));
    EXPECT_EQ(n.Align(), kDefaultRows[i].align);
  }
}

TEST(ConfigValueForms, BooleansReadInAnyCaseOrAsNumbersAndAreWrittenAsWords) {
  struct Case {
    const char* text;
    bool value;
  };
  // Words are matched without regard to case; numbers are integers where zero is false and any
  // other value true, so "-1" and "42" are true while "-0" and "000" are false.
  for (Case c : std::vector<Case>{{"True", true},
                                  {"true", true},
                                  {"TRUE", true},
                                  {"1", true},
                                  {"-1", true},
                                  {"42", true},
                                  {"False", false},
                                  {"false", false},
                                  {"fAlSe", false},
                                  {"0", false},
                                  {"-0", false},
                                  {"000", false}}) {
    EXPECT_EQ(ReadConfigBoolean(c.text, "Visible"), c.value) << c.text;
  }
  // Nothing is trimmed and no other words count: surrounding spaces, a lone sign, a decimal point
  // or an empty text all throw.
  for (const char* bad : {"yes", "", "T", "on", " true", "1 ", "+", "1.0"}) {
    EXPECT_THROW(ReadConfigBoolean(bad, "Visible"), ConfigValueError) << "'" << bad << "'";
  }
  // Writing always produces the capitalized words, so a value read as "1" comes back as "True"
  // once it is set again.
  EXPECT_EQ(WriteConfigBoolean(true), "True");
  EXPECT_EQ(WriteConfigBoolean(false), "False");
}

TEST(ConfigValueForms, IntegersAreDecimalAndAnythingElseFails) {
  EXPECT_EQ(ReadConfigInteger("120", "Width"), 120);
  EXPECT_EQ(ReadConfigInteger("-1", "Width"), -1);
  // A leading plus and leading zeros are accepted; the text is read as decimal only.
  EXPECT_EQ(ReadConfigInteger("+7", "Width"), 7);
  EXPECT_EQ(ReadConfigInteger("007", "Width"), 7);
  // "0x10" shows that no base prefix is taken, and "99999999999" lies outside int, so an
  // out-of-range value throws rather than wrapping.
  for (const char* bad : {"", "abc", "12px", " 12", "0x10", "1.5", "99999999999", "-"}) {
    EXPECT_THROW(ReadConfigInteger(bad, "Width"), ConfigValueError) << "'" << bad << "'";
  }
  EXPECT_EQ(WriteConfigInteger(120), "120");
  EXPECT_EQ(WriteConfigInteger(-1), "-1");
  // The message must quote the rejected text and name the attribute, as the store later passes it
  // on.
  try {
    ReadConfigInteger("wide", "Width");
    FAIL();
  } catch (const ConfigValueError& e) {
    EXPECT_NE(std::string(e.what()).find("'wide'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Width"), std::string::npos) << e.what();
  }
}

TEST(ConfigDocument, AttributesAreReadFromTheLiveDocumentAndMalformedOnesFail) {
  ConfigDocument root = ParseConfigDocument(
      "<config><nodes>"
      "<node Name=\" padded \" Visible=\"yes\" Index=\"\" Width=\"12px\" Align=\"Right\"/>"
      "<node/>"
      "</nodes></config>",
      "test.xml");
  // The parse above succeeded although this node's values are bad: attributes are checked only as
  // they are read.
  ColumnNode first = root.nodes().Node(0);
  EXPECT_EQ(first.Name(), " padded ");  // texts are not trimmed
  EXPECT_EQ(first.Align(), "Right");
  // Each typed getter fails on its own: "yes" is no boolean, an empty Index no integer, and "12px"
  // has trailing text.
  EXPECT_THROW(first.Visible(), ConfigValueError);
  EXPECT_THROW(first.Index(), ConfigValueError);
  EXPECT_THROW(first.Width(), ConfigValueError);

  // Missing texts read as empty and are added, empty; missing typed values fail.
  ColumnNode second = root.nodes().Node(1);
  EXPECT_EQ(second.Name(), "");
  EXPECT_EQ(second.Align(), "");
  EXPECT_THROW(second.Visible(), ConfigValueError);
  EXPECT_THROW(second.Width(), ConfigValueError);
  // Reading Name and Align on the empty node wrote both into the document as empty attributes, in
  // the order they were read.
  EXPECT_NE(root.XmlText().find("<node Name=\"\" Align=\"\"/>"), std::string::npos)
      << root.XmlText();

  // A view is a window on the document: a write through one view shows through another.
  root.nodes().Node(1).SetWidth(33);
  EXPECT_EQ(second.Width(), 33);

  // Position 2 is past the end of a two-node list and throws instead of reading outside it.
  EXPECT_THROW(root.nodes().Node(2), ConfigValueError);
  // versionNo is read as an integer like any typed value, so an absent attribute throws.
  EXPECT_THROW(root.versionNo(), ConfigValueError);
}

TEST(ConfigDocument, VersionNumberDoesNotMatterAndIsKeptAsItIs) {
  // With version 7, version 2 or no attribute, the document parses the same and XmlText returns
  // the input unchanged, so the version is neither checked nor added.
  for (const std::string attribute : {" versionNo=\"7\"", " versionNo=\"2\"", ""}) {
    SCOPED_TRACE(attribute);
    std::string text = "<config" + attribute +
                       "><nodes><node Name=\"File Size\" Visible=\"True\" Index=\"0\" "
                       "Width=\"84\" Align=\"right\"/></nodes></config>";
    ConfigDocument root = ParseConfigDocument(text, "test.xml");
    ASSERT_EQ(root.nodes().Count(), 1u);
    EXPECT_EQ(root.nodes().Node(0).Name(), "File Size");
    EXPECT_EQ(root.nodes().Node(0).Width(), 84);
    EXPECT_EQ(root.XmlText(), text);
  }
}

TEST(ConfigDocument, OnlyNodeElementsAreDescriptionsAndEverythingElseSurvivesASave) {
  const std::string text =
      "<config versionNo=\"2\">\t<nodes>\t\t<node Name=\"File Name\" Width=\"172\"/>"
      "<!-- kept as it is --><column Name=\"not a description\"/>"
      "\t\t<node Name=\"Full Path\" Width=\"173\"/>\t</nodes>"
      "<vnodes><node Name=\"Virtual\" Visible=\"False\"/><!--v--></vnodes>"
      "<other a=\"1\">text &amp; more</other></config>";
  // The declaration and comment before the root are accepted by the parser but left out of
  // XmlText, which starts at the root element.
  ConfigDocument root = ParseConfigDocument("<?xml version=\"1.0\"?><!--before-->" + text, "t");
  ColumnList nodes = root.nodes();
  // The comment and the column element inside nodes are skipped; only node children count, giving
  // two.
  ASSERT_EQ(nodes.Count(), 2u);
  EXPECT_EQ(nodes.Node(0).Name(), "File Name");
  EXPECT_EQ(nodes.Node(1).Name(), "Full Path");
  // vnodes is a separate list under the same rule, holding its own single node.
  EXPECT_EQ(root.vnodes().Count(), 1u);
  EXPECT_EQ(root.vnodes().Node(0).Name(), "Virtual");

  // Written out: the root element only, everything inside it unchanged.
  EXPECT_EQ(root.XmlText(), text);
}

TEST(ConfigDocument, AWrittenAttributeKeepsItsPlaceAndANewOneGoesLast) {
  ConfigDocument root = ParseConfigDocument(
      "<config><nodes><node Name=\"File Name\" Visible=\"True\" Index=\"0\" Width=\"172\" "
      "Align=\"left\"/></nodes></config>",
      "t");
  ColumnNode n = root.nodes().Node(0);
  // Width, Visible and Index already exist, so their values are replaced where they stand;
  // ReadOnly is absent and is appended after Align.
  n.SetWidth(95);
  n.SetVisible(false);
  n.SetIndex(-1);
  n.SetReadOnly(true);
  EXPECT_EQ(root.XmlText(),
            "<config><nodes><node Name=\"File Name\" Visible=\"False\" Index=\"-1\" Width=\"95\" "
            "Align=\"left\" ReadOnly=\"True\"/></nodes></config>");
  EXPECT_EQ(n.Width(), 95);
  EXPECT_TRUE(n.ReadOnly());
}

TEST(ConfigDocument, AMissingListIsAddedEmptyAndListsGrowWhereAsked) {
  ConfigDocument root = ParseConfigDocument("<config versionNo=\"2\"/>", "t");
  ColumnList nodes = root.nodes();
  EXPECT_EQ(nodes.Count(), 0u);
  // Calling nodes() on a root without a list has already added an empty nodes element, so even
  // this read changes the saved text.
  EXPECT_EQ(root.XmlText(), "<config versionNo=\"2\"><nodes/></config>");

  // Add appends and Insert(i) places the new node at position i, with i equal to Count appending:
  // "b", then "a b", then "a b c"; Insert(5) on three nodes throws.
  nodes.Add().SetName("b");
  nodes.Insert(0).SetName("a");
  nodes.Insert(2).SetName("c");
  EXPECT_THROW(nodes.Insert(5), ConfigValueError);
  ASSERT_EQ(nodes.Count(), 3u);
  EXPECT_EQ(nodes.Node(0).Name() + nodes.Node(1).Name() + nodes.Node(2).Name(), "abc");
}

TEST(ConfigDocument, UnusableTextIsRejectedWithThePlaceOfTheFault) {
  try {
    // The node element is never closed, so the parser fails at the mismatched closing tag on the
    // fourth line.
    ParseConfigDocument("<config>\n  <nodes>\n    <node Name=\"x\">\n  </nodes>\n</config>",
                        "/some/StampwrightConfig.xml");
    FAIL() << "no error";
  } catch (const ConfigLoadError& e) {
    EXPECT_EQ(e.FileName(), "/some/StampwrightConfig.xml");
    EXPECT_FALSE(e.Reason().empty());
    EXPECT_EQ(e.Line(), 4);
    EXPECT_GT(e.Column(), 1);
    EXPECT_NE(std::string(e.what()).find("/some/StampwrightConfig.xml"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
  }
  // Empty text, non-XML, a different root name and a root name differing only in case all fail:
  // the root must be exactly config.
  for (const char* text : {"", "not xml", "<settings><nodes/></settings>", "<Config/>"}) {
    EXPECT_THROW(ParseConfigDocument(text, "t"), ConfigLoadError) << text;
  }
  // A file that cannot be opened gives the same ConfigLoadError type as text that cannot be
  // parsed.
  EXPECT_THROW(LoadConfigDocument("/nonexistent-folder/StampwrightConfig.xml"), ConfigLoadError);
}

}  // namespace
}  // namespace stampwright
