#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace stampwright {

// A configuration file that cannot be read, is not well-formed XML, or whose root element is not
// `config`. what() is the whole message ("<file>: <reason> (line L, column C)"); the parts are
// kept apart for the window that shows them.
class ConfigLoadError : public std::runtime_error {
 public:
  ConfigLoadError(std::string fileName, std::string reason, int line = 0, int column = 0);
  const std::string& FileName() const { return fileName_; }
  const std::string& Reason() const { return reason_; }
  int Line() const { return line_; }      // 1-based; 0 when the problem has no place
  int Column() const { return column_; }  // 1-based; 0 when the problem has no place

 private:
  std::string fileName_;
  std::string reason_;
  int line_;
  int column_;
};

// An attribute whose text is not of its value form (or is missing where a value is needed), or a
// description position outside the list.
class ConfigValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value forms of the document. Booleans are written "True" / "False" and read as the words
// true and false in any letter case or as a decimal integer (0 false, any other true). Integers
// are decimal, optional sign, no spaces. Anything else, the empty text included, throws
// ConfigValueError naming the attribute.
bool ReadConfigBoolean(std::string_view text, std::string_view attribute);
int ReadConfigInteger(std::string_view text, std::string_view attribute);
std::string WriteConfigBoolean(bool value);
std::string WriteConfigInteger(int value);

using ConfigDocumentPtr = std::shared_ptr<pugi::xml_document>;

// One column description: a `node` element. Every property reads or writes the live element; a
// written attribute keeps its place among the element's attributes, a new one goes last.
class ColumnNode {
 public:
  ColumnNode(ConfigDocumentPtr document, pugi::xml_node element);

  // Text properties: taken as they stand; a missing attribute reads as "" and is added, empty.
  std::string Name() const;
  void SetName(std::string_view value);
  std::string Align() const;
  void SetAlign(std::string_view value);

  // Typed properties: a missing or malformed attribute throws ConfigValueError.
  bool Visible() const;
  void SetVisible(bool value);
  int Index() const;  // display position, 0 = leftmost
  void SetIndex(int value);
  bool DefaultExport() const;
  void SetDefaultExport(bool value);
  int Width() const;  // pixels
  void SetWidth(int value);
  bool ReadOnly() const;
  void SetReadOnly(bool value);

  pugi::xml_node Element() const { return element_; }

 private:
  std::string ReadText(const char* name) const;
  std::string ReadForm(const char* name) const;
  void Write(const char* name, std::string_view value) const;

  ConfigDocumentPtr document_;
  pugi::xml_node element_;
};

// A `nodes` or `vnodes` element: its `node` children in document order are the descriptions;
// other children and comments are not part of the list (and stay as they are).
class ColumnList {
 public:
  ColumnList(ConfigDocumentPtr document, pugi::xml_node element);

  std::size_t Count() const;
  // The description at a position from 0; throws ConfigValueError outside 0 .. Count() - 1.
  ColumnNode Node(std::size_t position) const;
  // A new, empty `node` after the last child element / at a list position (0 .. Count()).
  ColumnNode Add();
  ColumnNode Insert(std::size_t position);

  pugi::xml_node Element() const { return element_; }

 private:
  ConfigDocumentPtr document_;
  pugi::xml_node element_;
};

// The `config` root element. Holding it keeps the whole document alive.
class ConfigDocument {
 public:
  ConfigDocument(ConfigDocumentPtr document, pugi::xml_node element);

  // Throws ConfigValueError when missing or malformed.
  int versionNo() const;
  void SetVersionNo(int value);
  // The child lists; a missing one is added, empty, so that a later save writes it.
  ColumnList nodes() const;
  ColumnList vnodes() const;

  // The root element written out as markup: no declaration, nothing outside the root, the
  // document's own whitespace kept, no line break added.
  std::string XmlText() const;

  pugi::xml_node Element() const { return element_; }

 private:
  ColumnList ChildList(const char* name) const;

  ConfigDocumentPtr document_;
  pugi::xml_node element_;
};

// Parses a document from its bytes; fileName only names the source in errors. Throws
// ConfigLoadError when the text is not well-formed or the root element is not `config`.
ConfigDocument ParseConfigDocument(std::string_view text, const std::string& fileName);

// Reads and parses the file. Throws ConfigLoadError (also when the file cannot be read).
ConfigDocument LoadConfigDocument(const std::string& fileName);

}  // namespace stampwright
