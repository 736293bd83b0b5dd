#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stampwright::cli {

enum class OutputFormat { Text, Tsv, Json };

// "text", "tsv" or "json"; nullopt for any other name.
std::optional<OutputFormat> OutputFormatNamed(std::string_view name);

struct OutputColumn {
  std::string title;           // heading of text and tsv
  std::string key;             // member name in json
  bool nullWhenEmpty = false;  // json: an empty cell is null (a time the file system lacks)
};

// Writes rows of cells in one of the three formats.
// - text: a heading, then the rows with every column but the last padded so that columns line up;
//   cells are written as the bytes they are. The rows are kept until Finish(), in a temporary file
//   so that memory does not grow with them.
// - tsv: a heading, cells separated by tabs; a backslash, tab, newline or carriage return inside a
//   cell is written as \\, \t, \n or \r, so that every row stays one line.
// - json: an array with one object per row, one per line. Bytes that are valid UTF-8 are kept;
//   every byte that is not is written as the escape \udcXX (XX its value), the "surrogateescape"
//   form that Python's os.fsencode turns back into the same byte.
// Cells are copied: what they view need not outlive AddRow. With hold, nothing at all reaches
// out before Finish(), in any format. A writer destroyed while an exception passes writes nothing
// more (with hold or text: nothing at all).
class TableWriter {
 public:
  TableWriter(OutputFormat format, std::vector<OutputColumn> columns, std::FILE* out,
              bool hold = false);
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;
  ~TableWriter();

  void AddRow(const std::vector<std::string_view>& cells);
  void Finish();

 private:
  class Spool;
  void Flush(bool force);
  void AppendTsvCell(std::string_view cell);
  void AppendJsonString(std::string_view cell);
  void KeepTextRow(const std::vector<std::string_view>& cells);
  void WriteTextRows();

  OutputFormat format_;
  std::vector<OutputColumn> columns_;
  std::FILE* out_;
  bool hold_;
  std::unique_ptr<Spool> spool_;  // text rows, or held output
  std::string buffer_;
  std::vector<std::size_t> widths_;
  bool firstRow_ = true;
  bool finished_ = false;
};

// The JSON string literal (quotes included) for a byte string, escaped as TableWriter does.
std::string JsonString(std::string_view bytes);

}  // namespace stampwright::cli
