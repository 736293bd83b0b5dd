#include "cli/output_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace stampwright::cli {
namespace {

// Captures what a TableWriter writes.
class Capture {
 public:
  Capture() : file_(open_memstream(&data_, &size_)) {}
  ~Capture() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(data_);
  }
  std::FILE* File() { return file_; }
  std::string Text() {
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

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
  const std::string nonUtf8 = std::string("/t/caf\xe9\x01", 7);
  const std::string out =
      Write(OutputFormat::Text, {{"", "3/7/2024 1:05:09 PM", "/t/a"},
                                 {"\xc3\xa9t\xc3\xa9", "1/1/2024", nonUtf8},
                                 {"x", "", ""}});  // no blanks after the last cell with text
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
  const std::string path = std::string("/t/\xc3\xa9\"q\\\x01\xff\xc3(\xed\xa0\x80", 15);
  const std::string out = Write(OutputFormat::Json, {{"", "1/1/2024", path}, {"a", "b", "c"}});
  EXPECT_EQ(out,
            "[\n"
            "{\"create\":null,\"write\":\"1/1/2024\","
            "\"path\":\"/t/\xc3\xa9\\\"q\\\\\\u0001\\udcff\\udcc3(\\udced\\udca0\\udc80\"},\n"
            "{\"create\":\"a\",\"write\":\"b\",\"path\":\"c\"}\n"
            "]\n");
  EXPECT_EQ(Write(OutputFormat::Json, {}), "[]\n");
}

TEST(TableWriter, FormatsAreNamedExactly) {
  EXPECT_EQ(OutputFormatNamed("text"), OutputFormat::Text);
  EXPECT_EQ(OutputFormatNamed("tsv"), OutputFormat::Tsv);
  EXPECT_EQ(OutputFormatNamed("json"), OutputFormat::Json);
  EXPECT_EQ(OutputFormatNamed("JSON"), std::nullopt);
  EXPECT_EQ(OutputFormatNamed("csv"), std::nullopt);
}

}  // namespace
}  // namespace stampwright::cli
