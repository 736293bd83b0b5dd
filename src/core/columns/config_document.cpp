/*
 * Wraps a pugixml tree of the column configuration in thin views: ConfigDocument for the root
 * config element, ColumnList for one of its child lists and ColumnNode for one node element. Each
 * view holds the shared document pointer beside its pugixml handle, so the tree lives as long as
 * any view. Getters and setters go straight to attributes; typed getters run the text through
 * ReadConfigBoolean or ReadConfigInteger and throw ConfigValueError on a missing or malformed
 * value. LoadConfigDocument reads a file and ParseConfigDocument builds the tree, turning read and
 * parse faults into ConfigLoadError carrying the file name and, for syntax errors, a line and
 * column.
 */
#include "core/columns/config_document.h"

#include <charconv>
#include <limits>
#include <sstream>
#include <utility>

#include "core/platform/whole_file.h"

namespace stampwright {
namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Only ASCII A to Z are folded, so TRUE and True match true, while other bytes must be equal.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An optional sign and one or more decimal digits, nothing else.
bool IsDecimalInteger(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Empty text or a lone sign is not an integer.
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// 1-based line and column of a byte offset.
std::pair<int, int> LineAndColumn(std::string_view text, std::ptrdiff_t offset) {
  int line = 1;
  int column = 1;
  auto end = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, offset));
  for (std::size_t i = 0; i < end && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

std::string LoadMessage(const std::string& fileName, const std::string& reason, int line,
                        int column) {
  std::string message = fileName + ": " + reason;
  // The place is added only for a line above zero, so a fault without a place reads as the file
  // name and reason alone.
  if (line > 0) {
    message += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
  }
  return message;
}

// Comments, processing instructions, the declaration and the doctype are kept as nodes, and
// whitespace-only text is kept as text nodes. The tree therefore holds more than the elements and
// attributes the views read.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                   pugi::parse_declaration | pugi::parse_doctype |
                                   pugi::parse_ws_pcdata;

}  // namespace

ConfigLoadError::ConfigLoadError(std::string fileName, std::string reason, int line, int column)
    : std::runtime_error(LoadMessage(fileName, reason, line, column)),
      fileName_(std::move(fileName)),
      reason_(std::move(reason)),
      line_(line),
      column_(column) {}

bool ReadConfigBoolean(std::string_view text, std::string_view attribute) {
  if (EqualsIgnoringAsciiCase(text, "true")) return true;
  if (EqualsIgnoringAsciiCase(text, "false")) return false;
  // An integer text is true when it has any digit other than 0: 0, -0 and +000 are false, while 2
  // and -1 are true.
  if (IsDecimalInteger(text)) return text.find_first_not_of("+-0") != std::string_view::npos;
  throw ConfigValueError(Quoted(text) + " is not a valid boolean value for " +
                         std::string(attribute));
}

int ReadConfigInteger(std::string_view text, std::string_view attribute) {
  if (IsDecimalInteger(text)) {
    std::string_view digits = text;
    // std::from_chars does not accept a leading '+', so it is dropped; a '-' stays and is parsed.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A value beyond int's range makes from_chars report an error, so the text is rejected like
    // any other non-number.
    if (error == std::errc() && end == digits.data() + digits.size()) return value;
  }
  throw ConfigValueError(Quoted(text) + " is not a valid integer value for " +
                         std::string(attribute));
}

// ReadConfigBoolean reads True and False back without regard to letter case.
std::string WriteConfigBoolean(bool value) { return value ? "True" : "False"; }

std::string WriteConfigInteger(int value) { return std::to_string(value); }

// ---- ColumnNode ----

ColumnNode::ColumnNode(ConfigDocumentPtr document, pugi::xml_node element)
    : document_(std::move(document)), element_(element) {}

std::string ColumnNode::ReadText(const char* name) const {
  pugi::xml_attribute a = element_.attribute(name);
  // A missing attribute is appended empty and reads as empty text, so Name and Align never throw,
  // but reading them can add attributes to the tree.
  if (!a) pugi::xml_node(element_).append_attribute(name);
  return a.value();
}

std::string ColumnNode::ReadForm(const char* name) const {
  pugi::xml_attribute a = element_.attribute(name);
  // The typed getters do not add a missing attribute; they throw instead of reading it as empty.
  if (!a) throw ConfigValueError(std::string("the attribute ") + name + " is missing");
  return a.value();
}

void ColumnNode::Write(const char* name, std::string_view value) const {
  pugi::xml_attribute a = element_.attribute(name);
  if (!a) a = pugi::xml_node(element_).append_attribute(name);
  // The length-taking set_value writes exactly value's characters, so value needs no terminating
  // null.
  a.set_value(value.data(), value.size());
}

std::string ColumnNode::Name() const { return ReadText("Name"); }
void ColumnNode::SetName(std::string_view value) { Write("Name", value); }
std::string ColumnNode::Align() const { return ReadText("Align"); }
void ColumnNode::SetAlign(std::string_view value) { Write("Align", value); }

bool ColumnNode::Visible() const { return ReadConfigBoolean(ReadForm("Visible"), "Visible"); }
void ColumnNode::SetVisible(bool value) { Write("Visible", WriteConfigBoolean(value)); }
int ColumnNode::Index() const { return ReadConfigInteger(ReadForm("Index"), "Index"); }
void ColumnNode::SetIndex(int value) { Write("Index", WriteConfigInteger(value)); }
bool ColumnNode::DefaultExport() const {
  return ReadConfigBoolean(ReadForm("DefaultExport"), "DefaultExport");
}
void ColumnNode::SetDefaultExport(bool value) { Write("DefaultExport", WriteConfigBoolean(value)); }
// A Width of 12px throws ConfigValueError with the message "'12px' is not a valid integer value
// for Width".
int ColumnNode::Width() const { return ReadConfigInteger(ReadForm("Width"), "Width"); }
void ColumnNode::SetWidth(int value) { Write("Width", WriteConfigInteger(value)); }
bool ColumnNode::ReadOnly() const { return ReadConfigBoolean(ReadForm("ReadOnly"), "ReadOnly"); }
void ColumnNode::SetReadOnly(bool value) { Write("ReadOnly", WriteConfigBoolean(value)); }

// ---- ColumnList ----

ColumnList::ColumnList(ConfigDocumentPtr document, pugi::xml_node element)
    : document_(std::move(document)), element_(element) {}

std::size_t ColumnList::Count() const {
  std::size_t count = 0;
  // Only children named node count; other children of the list are skipped.
  for (pugi::xml_node child = element_.child("node"); child; child = child.next_sibling("node")) {
    ++count;
  }
  return count;
}

ColumnNode ColumnList::Node(std::size_t position) const {
  std::size_t i = 0;
  // Each call walks from the first child, and position counts node children only. After a full
  // walk i equals the count, which the error message reports.
  for (pugi::xml_node child = element_.child("node"); child; child = child.next_sibling("node")) {
    if (i++ == position) return ColumnNode(document_, child);
  }
  throw ConfigValueError("there is no column description at position " + std::to_string(position) +
                         " (the list has " + std::to_string(i) + ")");
}

// The new node is appended last and has no attributes until the caller sets them.
ColumnNode ColumnList::Add() { return ColumnNode(document_, element_.append_child("node")); }

ColumnNode ColumnList::Insert(std::size_t position) {
  std::size_t count = Count();
  if (position == count) return Add();
  pugi::xml_node before = Node(position).Element();  // throws when position > count
  return ColumnNode(document_, element_.insert_child_before("node", before));
}

// ---- ConfigDocument ----

ConfigDocument::ConfigDocument(ConfigDocumentPtr document, pugi::xml_node element)
    : document_(std::move(document)), element_(element) {}

int ConfigDocument::versionNo() const {
  pugi::xml_attribute a = element_.attribute("versionNo");
  if (!a) throw ConfigValueError("the attribute versionNo is missing");
  // The version sits on the root element itself; a missing or malformed one throws like the column
  // getters.
  return ReadConfigInteger(a.value(), "versionNo");
}

void ConfigDocument::SetVersionNo(int value) {
  pugi::xml_attribute a = element_.attribute("versionNo");
  if (!a) a = element_.append_attribute("versionNo");
  a.set_value(WriteConfigInteger(value).c_str());
}

ColumnList ConfigDocument::ChildList(const char* name) const {
  pugi::xml_node child = element_.child(name);
  // A missing list is created empty, so nodes() and vnodes() always give a list but may change the
  // tree.
  if (!child) child = pugi::xml_node(element_).append_child(name);
  return ColumnList(document_, child);
}

ColumnList ConfigDocument::nodes() const { return ChildList("nodes"); }
ColumnList ConfigDocument::vnodes() const { return ChildList("vnodes"); }

std::string ConfigDocument::XmlText() const {
  std::ostringstream out;
  // format_raw writes the root element's subtree without indentation or added line breaks.
  element_.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// ---- Loading ----

ConfigDocument ParseConfigDocument(std::string_view text, const std::string& fileName) {
  // Every view copies this shared pointer, so the document outlives the ConfigDocument returned
  // here.
  auto document = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result result = document->load_buffer(text.data(), text.size(), kParseOptions);
  if (!result) {
    // pugixml reports a byte offset, which becomes a 1-based line and column for the message.
    auto [line, column] = LineAndColumn(text, result.offset);
    throw ConfigLoadError(fileName, result.description(), line, column);
  }
  // document_element is the first element child of the document, so text with no element fails
  // here.
  pugi::xml_node root = document->document_element();
  if (!root) throw ConfigLoadError(fileName, "the document has no root element");
  if (std::string_view(root.name()) != "config") {
    throw ConfigLoadError(fileName,
                          "the root element is " + Quoted(root.name()) + ", not 'config'");
  }
  return ConfigDocument(std::move(document), root);
}

ConfigDocument LoadConfigDocument(const std::string& fileName) {
  std::string text;
  try {
    // Any std::runtime_error from reading becomes a ConfigLoadError naming the file; parse faults
    // from ParseConfigDocument are ConfigLoadError already.
    text = platform::ReadWholeFile(fileName);
  } catch (const std::runtime_error& e) {
    throw ConfigLoadError(fileName, std::string("cannot be read: ") + e.what());
  }
  return ParseConfigDocument(text, fileName);
}

}  // namespace stampwright
