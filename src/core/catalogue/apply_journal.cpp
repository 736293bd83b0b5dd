#include "core/catalogue/apply_journal.h"

#include <charconv>

#include "core/catalogue/calendar.h"
#include "core/catalogue/digit_text.h"
#include "core/catalogue/path_helpers.h"
#include "core/catalogue/text_scan.h"
#include "core/catalogue/utf8_bytes.h"
#include "core/platform/file_places.h"
#include "core/platform/whole_file.h"

namespace stampwright {
namespace {

constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

void AppendEscapedPath(std::string& out, std::string_view path) {
  const auto escapeByte = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  };
  for (std::size_t i = 0; i < path.size();) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (c >= 0x80) {
      const std::size_t n = Utf8SequenceAt(path, i);
      if (n == 0) {
        escapeByte(c);
        ++i;
      } else {
        out.append(path.substr(i, n));
        i += n;
      }
      continue;
    }
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F || (c == '#' && i == 0)) {
      escapeByte(c);
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
}

}  // namespace

std::string EscapeJournalPath(std::string_view path) {
  std::string out;
  AppendEscapedPath(out, path);
  return out;
}

std::optional<std::string> UnescapeJournalPath(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
      continue;
    }
    if (i + 3 < text.size() && text[i + 1] == 'x') {
      const int high = HexValue(text[i + 2]);
      const int low = HexValue(text[i + 3]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 3;
      continue;
    }
    return std::nullopt;
  }
  return out;
}

namespace {

void AppendJournalInstant(std::string& out, FileInstant instant) {
  if (instant.seconds < kFirstWallSecond || instant.seconds > kLastWallSecond) {
    out += '@';
    out += std::to_string(instant.seconds);
    out += '.';
    AppendZeroPadded(out, instant.nanoseconds, 9);
    return;
  }
  const LocalDateTime t = LocalDateTimeOf(instant.seconds);
  // "YYYY-MM-DDThh:mm:ss.nnnnnnnnnZ", written into place: journals hold many of them.
  char text[] = "0000-00-00T00:00:00.000000000Z";
  const auto put = [&](int at, std::uint32_t value, int width) {
    for (int i = at + width - 1; i >= at; --i, value /= 10)
      text[i] = static_cast<char>('0' + value % 10);
  };
  put(0, static_cast<std::uint32_t>(t.year), 4);
  put(5, static_cast<std::uint32_t>(t.month), 2);
  put(8, static_cast<std::uint32_t>(t.day), 2);
  put(11, static_cast<std::uint32_t>(t.hour), 2);
  put(14, static_cast<std::uint32_t>(t.minute), 2);
  put(17, static_cast<std::uint32_t>(t.second), 2);
  put(20, instant.nanoseconds, 9);
  out.append(text, sizeof text - 1);
}

}  // namespace

std::string JournalInstantText(FileInstant instant) {
  std::string out;
  AppendJournalInstant(out, instant);
  return out;
}

std::optional<FileInstant> ParseJournalInstant(std::string_view text) {
  FileInstant instant;
  std::size_t pos = 0;
  if (Expect(text, pos, '@')) {
    const auto dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const char* first = text.data() + pos;
    const char* last = text.data() + dot;
    const auto [end, ec] = std::from_chars(first, last, instant.seconds);
    if (ec != std::errc() || end != last) return std::nullopt;
    pos = dot + 1;
  } else {
    LocalDateTime t;
    const auto year = ReadFixedDigits(text, pos, 4);
    if (!year || !Expect(text, pos, '-')) return std::nullopt;
    const auto month = ReadFixedDigits(text, pos, 2);
    if (!month || !Expect(text, pos, '-')) return std::nullopt;
    const auto day = ReadFixedDigits(text, pos, 2);
    if (!day || !Expect(text, pos, 'T')) return std::nullopt;
    const auto hour = ReadFixedDigits(text, pos, 2);
    if (!hour || !Expect(text, pos, ':')) return std::nullopt;
    const auto minute = ReadFixedDigits(text, pos, 2);
    if (!minute || !Expect(text, pos, ':')) return std::nullopt;
    const auto second = ReadFixedDigits(text, pos, 2);
    if (!second || !Expect(text, pos, '.')) return std::nullopt;
    t = {*year, *month, *day, *hour, *minute, *second};
    if (!IsValid(t)) return std::nullopt;
    instant.seconds = WallSecondsOf(t);
  }
  const auto nanoseconds = ReadFixedDigits(text, pos, 9);
  if (!nanoseconds) return std::nullopt;
  instant.nanoseconds = static_cast<std::uint32_t>(*nanoseconds);
  if (text[0] != '@' && !Expect(text, pos, 'Z')) return std::nullopt;
  if (pos != text.size()) return std::nullopt;
  return instant;
}

JournalText::JournalText(LinesOnly) {}

JournalText::JournalText() {
  text_ = kJournalHeading;
  text_ += "\n# path\tcreation\tlast access\tlast write (UTC; \"-\": no creation time kept)\n";
}

void JournalText::Add(const JournalEntry& entry) {
  AppendEscapedPath(text_, entry.path);
  text_ += '\t';
  if (entry.birth)
    AppendJournalInstant(text_, *entry.birth);
  else
    text_ += '-';
  text_ += '\t';
  AppendJournalInstant(text_, entry.access);
  text_ += '\t';
  AppendJournalInstant(text_, entry.write);
  text_ += '\n';
  ++count_;
}

namespace {

std::vector<JournalEntry> ParseJournalLines(std::string_view text) {
  std::vector<JournalEntry> entries;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  const auto fail = [&](const std::string& why) {
    return JournalError("line " + std::to_string(lineNumber) + ": " + why);
  };
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    std::string_view line =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    if (lineNumber == 1) {
      if (line != kJournalHeading) throw fail("not a Stampwright undo journal");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;

    std::string_view fields[4];
    std::size_t count = 0;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      if (count == 4) throw fail("more than four fields");
      fields[count++] = line.substr(from, tab == std::string_view::npos ? tab : tab - from);
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    if (count != 4) throw fail("expected a path and three times separated by tabs");
    JournalEntry entry;
    auto path = UnescapeJournalPath(fields[0]);
    if (!path || path->empty()) throw fail("malformed path");
    entry.path = std::move(*path);
    if (fields[1] != "-") {
      entry.birth = ParseJournalInstant(fields[1]);
      if (!entry.birth) throw fail("malformed creation time '" + std::string(fields[1]) + "'");
    }
    const auto access = ParseJournalInstant(fields[2]);
    if (!access) throw fail("malformed last-access time '" + std::string(fields[2]) + "'");
    const auto write = ParseJournalInstant(fields[3]);
    if (!write) throw fail("malformed last-write time '" + std::string(fields[3]) + "'");
    entry.access = *access;
    entry.write = *write;
    entries.push_back(std::move(entry));
  }
  if (lineNumber == 0) throw JournalError("empty file: not a Stampwright undo journal");
  return entries;
}

}  // namespace

std::vector<JournalEntry> ParseJournal(std::string_view text) {
  const std::size_t lastEnd = text.rfind('\n');
  if (text.empty() || text.back() == '\n' || lastEnd == std::string_view::npos)
    return ParseJournalLines(text);
  // A last line without its line end: a batch cut short by a crash, left out unless it can be
  // read whole (then only its line end was lost).
  std::vector<JournalEntry> entries = ParseJournalLines(text.substr(0, lastEnd + 1));
  try {
    std::string alone(kJournalHeading);
    alone += '\n';
    alone += text.substr(lastEnd + 1);
    for (JournalEntry& entry : ParseJournalLines(alone)) entries.push_back(std::move(entry));
  } catch (const JournalError&) {
  }
  return entries;
}

void SaveJournal(const std::string& file, const JournalText& journal) {
  try {
    const std::string folder = FolderOf(file);
    if (!folder.empty()) platform::CreateFolders(folder);
    platform::WriteWholeFileAtomically(file, journal.Text());
  } catch (const std::exception& e) {
    throw JournalError("cannot write the undo journal " + file + ": " + e.what());
  }
}

std::vector<JournalEntry> LoadJournal(const std::string& file) {
  std::string text;
  try {
    text = platform::ReadWholeFile(file);
  } catch (const std::exception& e) {
    throw JournalError("cannot read the undo journal " + file + ": " + e.what());
  }
  try {
    return ParseJournal(text);
  } catch (const JournalError& e) {
    throw JournalError(file + ": " + e.what());
  }
}

std::string JournalFolder() {
  const std::string state = platform::UserStateHome();
  return state.empty() ? std::string() : state + "/stampwright";
}

std::string LastApplyJournalPath() {
  const std::string folder = JournalFolder();
  return folder.empty() ? std::string() : folder + "/last-apply.journal";
}

}  // namespace stampwright
