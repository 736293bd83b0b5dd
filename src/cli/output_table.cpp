/*
 * Writes tables as aligned text, tab-separated values or JSON to a stdio stream. TableWriter
 * formats each row into buffer_ and sends it out in chunks of kFlushAt bytes. Text rows go to a
 * Spool instead, because column widths are known only after the last row; with hold, every format
 * goes to the Spool until Finish. The Spool keeps bytes in a temporary file and falls back to
 * memory when no file can be made or a write fails. Finish, called by the destructor unless an
 * exception is unwinding, closes the JSON array, reads the spool back and flushes the stream.
 */
#include "cli/output_table.h"

#include <algorithm>
#include <exception>

#include "core/catalogue/utf8_bytes.h"

namespace stampwright::cli {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;
constexpr char kHex[] = "0123456789abcdef";

void AppendJson(std::string& out, std::string_view bytes) {
  out += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80) {
      const std::size_t n = Utf8SequenceAt(bytes, i);
      if (n > 0) {
        out.append(bytes.substr(i, n));
        i += n;
      } else {
        out += "\\udc";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        ++i;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

}  // namespace

std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "tsv") return OutputFormat::Tsv;
  if (name == "json") return OutputFormat::Json;
  return std::nullopt;
}

std::string JsonString(std::string_view bytes) {
  std::string out;
  AppendJson(out, bytes);
  return out;
}

// Bytes kept until the end of the output: in a temporary file, or in memory when no file can be
// made.
class TableWriter::Spool {
 public:
  // tmpfile may return null; every Write then goes straight to memory.
  Spool() : file_(std::tmpfile()) {}
  ~Spool() {
    if (file_ != nullptr) std::fclose(file_);
  }
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  void Write(std::string_view bytes) {
    // Once the file is absent or has failed, file_ is null and every later write is appended to
    // memory.
    if (file_ == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      MoveToMemory();
      memory_.append(bytes);
    }
  }

  // Hands the bytes kept over, piece by piece, in order.
  template <typename Piece>
  void ReadBack(Piece piece) {
    // The file's bytes come first and memory's second; after a fallback, memory_ already holds the
    // file's bytes at its front, so the order is kept either way.
    if (file_ != nullptr) {
      std::fflush(file_);
      std::rewind(file_);
      char buffer[1 << 16];
      for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file_);
        if (n == 0) break;
        piece(std::string_view(buffer, n));
      }
    }
    piece(std::string_view(memory_));
  }

 private:
  // A file that fails (a full disk) keeps what it holds; the rest goes to memory after it.
  void MoveToMemory() {
    if (file_ == nullptr) return;
    std::string kept;
    std::fflush(file_);
    std::rewind(file_);
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
      kept.append(buffer, n);
    std::fclose(file_);
    file_ = nullptr;
    // Inserting at the front keeps the file's bytes ahead of anything written after the fallback.
    memory_.insert(0, kept);
  }

  std::FILE* file_;
  std::string memory_;
};

TableWriter::TableWriter(OutputFormat format, std::vector<OutputColumn> columns, std::FILE* out,
                         bool hold)
    : format_(format), columns_(std::move(columns)), out_(out), hold_(hold) {
  // Text always needs the spool, because the widths are known only at Finish; tsv and json need it
  // only with hold.
  if (hold_ || format_ == OutputFormat::Text) spool_ = std::make_unique<Spool>();
  switch (format_) {
    case OutputFormat::Text: {
      widths_.assign(columns_.size(), 0);
      std::vector<std::string_view> titles;
      for (const OutputColumn& c : columns_) titles.push_back(c.title);
      // The titles go through KeepTextRow so that they count toward the column widths and are read
      // back as the first row.
      KeepTextRow(titles);
      break;
    }
    case OutputFormat::Tsv:
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) buffer_ += '\t';
        AppendTsvCell(columns_[c].title);
      }
      buffer_ += '\n';
      break;
    case OutputFormat::Json:
      buffer_ += '[';
      break;
  }
}

TableWriter::~TableWriter() {
  // While an exception passes, the output stops where it is (held output is dropped).
  if (!finished_ && std::uncaught_exceptions() == 0) Finish();
}

void TableWriter::KeepTextRow(const std::vector<std::string_view>& cells) {
  // Every cell ends in a NUL byte, which no path and no time text holds.
  std::string row;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const std::string_view cell = c < cells.size() ? cells[c] : std::string_view();
    row.append(cell);
    row += '\0';
    // The last column is never padded, so its width is not tracked.
    if (c + 1 < columns_.size()) widths_[c] = std::max(widths_[c], Utf8DisplayWidth(cell));
  }
  // For example, the cells "a" and "bc" are kept as "a\0bc\0".
  spool_->Write(row);
}

void TableWriter::AddRow(const std::vector<std::string_view>& cells) {
  switch (format_) {
    case OutputFormat::Text:
      KeepTextRow(cells);
      return;
    case OutputFormat::Tsv:
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) buffer_ += '\t';
        if (c < cells.size()) AppendTsvCell(cells[c]);
      }
      buffer_ += '\n';
      break;
    case OutputFormat::Json:
      // Each object starts on a new line, with a comma after the previous object.
      buffer_ += firstRow_ ? "\n{" : ",\n{";
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) buffer_ += ',';
        AppendJson(buffer_, columns_[c].key);
        buffer_ += ':';
        const std::string_view cell = c < cells.size() ? cells[c] : std::string_view();
        // With nullWhenEmpty, an empty cell is written as JSON null rather than "".
        if (cell.empty() && columns_[c].nullWhenEmpty)
          buffer_ += "null";
        else
          AppendJson(buffer_, cell);
      }
      buffer_ += '}';
      break;
  }
  firstRow_ = false;
  // Only tsv and json reach this point; buffer_ goes out once it holds kFlushAt bytes or more.
  Flush(false);
}

void TableWriter::WriteTextRows() {
  const std::size_t n = columns_.size();
  std::string row;                // the row being read back: its cells, each ended by a NUL byte
  std::vector<std::size_t> ends;  // where its cells end so far
  std::vector<std::string_view> cells(n);
  const auto writeRow = [&] {
    std::size_t from = 0;
    for (std::size_t c = 0; c < n; ++c) {
      // ends[c] is the position of cell c's NUL, so the next cell starts one byte past it.
      cells[c] = std::string_view(row).substr(from, ends[c] - from);
      from = ends[c] + 1;
    }
    // Padding only up to the last cell that holds something: no trailing blanks.
    std::size_t end = n;
    while (end > 0 && cells[end - 1].empty()) --end;
    for (std::size_t c = 0; c < end; ++c) {
      buffer_.append(cells[c]);
      // Pads to the column's widest cell plus two spaces: with a width of 5, a cell 3 wide gets 4
      // spaces.
      if (c + 1 < end) buffer_.append(widths_[c] - Utf8DisplayWidth(cells[c]) + 2, ' ');
    }
    buffer_ += '\n';
    row.clear();
    ends.clear();
    if (buffer_.size() >= kFlushAt) {
      std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
      buffer_.clear();
    }
  };
  // A row may span several read-back pieces; its partial bytes wait in row until their NUL
  // arrives.
  spool_->ReadBack([&](std::string_view piece) {
    for (std::size_t from = 0; from < piece.size();) {
      const std::size_t nul = piece.find('\0', from);
      if (nul == std::string_view::npos) {
        row.append(piece.substr(from));
        return;
      }
      row.append(piece.substr(from, nul - from));
      ends.push_back(row.size());
      row += '\0';
      from = nul + 1;
      // A row is complete once it holds as many cells as there are columns.
      if (ends.size() == n) writeRow();
    }
  });
}

void TableWriter::Finish() {
  if (finished_) return;
  finished_ = true;
  if (format_ == OutputFormat::Text) {
    // Held or not, text rows reach out only now, lined up.
    WriteTextRows();
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
  } else {
    // An empty table ends as "]\n" straight after "[", giving "[]"; otherwise the closing bracket
    // goes on its own line.
    if (format_ == OutputFormat::Json) buffer_ += firstRow_ ? "]\n" : "\n]\n";
    Flush(true);
    // With hold, Flush(true) has put the last bytes into the spool, so the whole output is read
    // back from there.
    if (hold_)
      spool_->ReadBack(
          [&](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out_); });
  }
  std::fflush(out_);
}

void TableWriter::Flush(bool force) {
  // Without force, output waits until 65536 bytes have collected.
  if (buffer_.empty() || (!force && buffer_.size() < kFlushAt)) return;
  if (hold_)
    spool_->Write(buffer_);
  else
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
  buffer_.clear();
}

void TableWriter::AppendTsvCell(std::string_view cell) {
  for (const char c : cell) {
    switch (c) {
      case '\\':
        buffer_ += "\\\\";
        break;
      case '\t':
        buffer_ += "\\t";
        break;
      case '\n':
        buffer_ += "\\n";
        break;
      case '\r':
        buffer_ += "\\r";
        break;
      default:
        buffer_ += c;
    }
  }
}

}  // namespace stampwright::cli
