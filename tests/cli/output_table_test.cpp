/*
 * Checks TableWriter and OutputFormatNamed. TableWriter takes rows of string_view cells for a
 * fixed column list and writes them to a stdio stream as aligned text, TSV or JSON. Capture gives
 * each writer an in-memory stream whose bytes are read back after a flush. Rows are added one at a
 * time and Finish ends the table. Aligned text is written only once the widest cell is known. A
 * writer built with a final true holds all output until Finish and writes nothing if it is
 * destroyed without it.
 */
#include "cli/output_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace stampwright::cli {
namespace {

// Captures what a TableWriter writes.
class Capture {
 public:
  // open_memstream allocates data_ and grows it as the stream is written. data_ and size_ are up
  // to date only after a flush or close.
  Capture() : file_(open_memstream(&data_, &size_)) {}
  // fclose must come before free, because closing can still write into data_.
  ~Capture() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(data_);
  }
  std::FILE* File() { return file_; }
  std::string Text() {
    std::fflush(file_);
    // Flushing on each call makes data_ and size_ cover every byte written so far.
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

// The first name is the header text and the second is the JSON key.
const std::vector<OutputColumn> kColumns = {
    {"Create Time", "create", true}, {"Write Time", "write", true}, {"Path", "path", false}};

std::string Write(OutputFormat format, const std::vector<std::vector<std::string_view>>& rows) {
  Capture capture;
  {
    TableWriter writer(format, kColumns, capture.File());
    for (const auto& row : rows) writer.AddRow(row);
    writer.Finish();
  }
  return capture.Text();
}

TEST(TableWriter, TextLinesColumnsUpByCharactersAndKeepsPathBytes) {
  // The length 7 is given explicitly so that the invalid byte \xe9 and the control byte \x01 are
  // kept as raw bytes.
  const std::string nonUtf8 = std::string("/t/caf\xe9\x01", 7);
  const std::string out =
      Write(OutputFormat::Text, {{"", "3/7/2024 1:05:09 PM", "/t/a"},
                                 {"\xc3\xa9t\xc3\xa9", "1/1/2024", nonUtf8},
                                 {"x", "", ""}});  // no blanks after the last cell with text
  // Widths count characters, not bytes: the two-byte é's make "été" three wide. The non-UTF-8 path
  // is copied byte for byte.
  const std::string expected = std::string(
                                   "Create Time  Write Time           Path\n"
                                   "             3/7/2024 1:05:09 PM  /t/a\n"
                                   "\xc3\xa9t\xc3\xa9          1/1/2024             ") +
                               nonUtf8 + "\nx\n";
  EXPECT_EQ(out, expected);
}

TEST(TableWriter, TsvEscapesTheBytesThatWouldBreakARow) {
  const std::string out = Write(OutputFormat::Tsv, {{"", "1/1/2024", "/t/tab\there\nnew\\line\r"}});
  EXPECT_EQ(out,
            "Create Time\tWrite Time\tPath\n"
            "\t1/1/2024\t/t/tab\\there\\nnew\\\\line\\r\n");
}

TEST(TableWriter, JsonStaysValidUtf8AndMarksEveryStrayByte) {
  // Mixes a valid é, a quote, a backslash, a control byte, and invalid bytes: a lone \xff, a \xc3
  // cut short by "(", and an encoded surrogate.
  const std::string path = std::string("/t/\xc3\xa9\"q\\\x01\xff\xc3(\xed\xa0\x80", 15);
  const std::string out = Write(OutputFormat::Json, {{"", "1/1/2024", path}, {"a", "b", "c"}});
  EXPECT_EQ(out,
            "[\n"
            "{\"create\":null,\"write\":\"1/1/2024\","
            "\"path\":\"/t/\xc3\xa9\\\"q\\\\\\u0001\\udcff\\udcc3(\\udced\\udca0\\udc80\"},\n"
            "{\"create\":\"a\",\"write\":\"b\",\"path\":\"c\"}\n"
            "]\n");
  // With no rows, an empty array is still written.
  EXPECT_EQ(Write(OutputFormat::Json, {}), "[]\n");
}

TEST(TableWriter, ManyTextRowsLineUpAsFewDoAndCellsNeedNotOutliveTheirRow) {
  // Far more than one piece of the spool the rows wait in, with widths that change late.
  std::vector<std::vector<std::string>> rows;
  std::size_t widest = std::string("Create Time").size();
  // Row 4321 is wider than anything before it, so every earlier row must still be padded to its
  // width.
  for (int i = 0; i < 5000; ++i) {
    rows.push_back(
        {std::string(static_cast<std::size_t>(i % 7), 'c') + (i == 4321 ? "wide one" : ""),
         "w" + std::to_string(i), "/path/" + std::to_string(i * 37)});
    widest = std::max(widest, rows.back()[0].size());
  }
  Capture capture;
  {
    TableWriter writer(OutputFormat::Text, kColumns, capture.File());
    for (const auto& row : rows) {
      // The copy is destroyed right after AddRow, so the writer must keep its own copy of the
      // bytes.
      const std::vector<std::string> copy = row;  // gone once the row is added
      writer.AddRow({copy[0], copy[1], copy[2]});
    }
    writer.Finish();
  }
  std::string expected;
  const std::size_t second = std::string("Write Time").size();
  // Each column except the last is padded to its widest cell plus two spaces. The second column
  // stays "Write Time" wide, because "w4999" is shorter.
  const auto line = [&](const std::string& a, const std::string& b, const std::string& c) {
    expected += a + std::string(widest - a.size() + 2, ' ') + b +
                std::string(std::max(second, std::string("w4999").size()) - b.size() + 2, ' ') + c +
                "\n";
  };
  line("Create Time", "Write Time", "Path");
  for (const auto& row : rows) line(row[0], row[1], row[2]);
  EXPECT_EQ(capture.Text(), expected);
}

TEST(TableWriter, HeldOutputAppearsAtFinishOnlyAndNotAtAllWhenAnExceptionPasses) {
  for (const OutputFormat format : {OutputFormat::Text, OutputFormat::Tsv, OutputFormat::Json}) {
    Capture capture;
    {
      TableWriter writer(format, kColumns, capture.File(), true);
      for (int i = 0; i < 3000; ++i) writer.AddRow({"a", "b", "/some/long/path/to/fill/pieces"});
      // While output is held, nothing reaches the stream as the rows are added.
      EXPECT_EQ(capture.Text(), "") << "written before Finish";
      writer.Finish();
    }
    EXPECT_NE(capture.Text().find("/some/long/path"), std::string::npos);

    Capture dropped;
    try {
      TableWriter writer(format, kColumns, dropped.File(), true);
      writer.AddRow({"a", "b", "c"});
      // The exception unwinds the writer before Finish, so its held rows must be thrown away.
      throw std::runtime_error("the change failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dropped.Text(), "");
  }
}

TEST(TableWriter, FormatsAreNamedExactly) {
  EXPECT_EQ(OutputFormatNamed("text"), OutputFormat::Text);
  EXPECT_EQ(OutputFormatNamed("tsv"), OutputFormat::Tsv);
  EXPECT_EQ(OutputFormatNamed("json"), OutputFormat::Json);
  // Format names are matched case-sensitively.
  EXPECT_EQ(OutputFormatNamed("JSON"), std::nullopt);
  EXPECT_EQ(OutputFormatNamed("csv"), std::nullopt);
}

}  // namespace
}  // namespace stampwright::cli
