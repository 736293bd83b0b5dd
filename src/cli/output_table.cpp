#include "cli/output_table.h"

#include <algorithm>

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

TableWriter::TableWriter(OutputFormat format, std::vector<OutputColumn> columns, std::FILE* out)
    : format_(format), columns_(std::move(columns)), out_(out) {
  switch (format_) {
    case OutputFormat::Text:
      widths_.resize(columns_.size());
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        textCells_.push_back(columns_[c].title);
        widths_[c] = Utf8DisplayWidth(columns_[c].title);
      }
      break;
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
  if (!finished_) Finish();
}

void TableWriter::AddRow(const std::vector<std::string_view>& cells) {
  switch (format_) {
    case OutputFormat::Text:
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        const std::string_view cell = c < cells.size() ? cells[c] : std::string_view();
        textCells_.push_back(cell);
        if (c + 1 < columns_.size()) widths_[c] = std::max(widths_[c], Utf8DisplayWidth(cell));
      }
      return;
    case OutputFormat::Tsv:
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) buffer_ += '\t';
        if (c < cells.size()) AppendTsvCell(cells[c]);
      }
      buffer_ += '\n';
      break;
    case OutputFormat::Json:
      buffer_ += firstRow_ ? "\n{" : ",\n{";
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) buffer_ += ',';
        AppendJson(buffer_, columns_[c].key);
        buffer_ += ':';
        const std::string_view cell = c < cells.size() ? cells[c] : std::string_view();
        if (cell.empty() && columns_[c].nullWhenEmpty)
          buffer_ += "null";
        else
          AppendJson(buffer_, cell);
      }
      buffer_ += '}';
      break;
  }
  firstRow_ = false;
  Flush(false);
}

void TableWriter::Finish() {
  if (finished_) return;
  finished_ = true;
  if (format_ == OutputFormat::Text) {
    const std::size_t n = columns_.size();
    for (std::size_t row = 0; row < textCells_.size(); row += n) {
      // Padding only up to the last cell that holds something: no trailing blanks.
      std::size_t end = n;
      while (end > 0 && textCells_[row + end - 1].empty()) --end;
      for (std::size_t c = 0; c < end; ++c) {
        buffer_.append(textCells_[row + c]);
        if (c + 1 < end)
          buffer_.append(widths_[c] - Utf8DisplayWidth(textCells_[row + c]) + 2, ' ');
      }
      buffer_ += '\n';
      Flush(false);
    }
    textCells_.clear();
  } else if (format_ == OutputFormat::Json) {
    buffer_ += firstRow_ ? "]\n" : "\n]\n";
  }
  Flush(true);
  std::fflush(out_);
}

void TableWriter::Flush(bool force) {
  if (buffer_.empty() || (!force && buffer_.size() < kFlushAt)) return;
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
