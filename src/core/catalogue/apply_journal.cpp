/*
 * Writes and reads the undo journal: a heading line, an about line giving when the changes were
 * applied and how many entries there are, a column line, then one tab-separated line per entry
 * with an escaped path and three times. JournalText builds that text entry by entry, and
 * SaveJournal writes it atomically once JournalTargetProblem has accepted the target. LoadJournal
 * streams a file, and ParseJournal splits a text; both feed lines to JournalReader, which checks
 * the heading first and throws a JournalError naming the line. Paths are escaped so that no byte
 * of them can split a field or a line, and ReadJournalAbout reads the about line back.
 */
#include "core/catalogue/apply_journal.h"

#include <charconv>
#include <optional>
#include <utility>

#include "core/catalogue/calendar.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/digit_text.h"
#include "core/catalogue/path_helpers.h"
#include "core/catalogue/text_scan.h"
#include "core/catalogue/utf8_bytes.h"
#include "core/platform/file_places.h"
#include "core/platform/time_zone.h"
#include "core/platform/whole_file.h"

namespace stampwright {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Gives the value of a hex digit in either case, and -1 for any other character, which
// UnescapeJournalPath takes as a malformed escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Consumes c at pos only when it is there; on false, pos is left where it was.
bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// Valid UTF-8 sequences are copied whole, while a byte of 0x80 or more that starts none
// (Utf8SequenceAt gives 0) becomes "\xhh", so a lone 0xE9 is written "\xe9". Backslashes are
// doubled. Control bytes (tab and newline among them) and DEL are escaped so that a path cannot
// split fields or lines. A '#' at the start is escaped as "\x23", since JournalReader skips lines
// that begin with '#'.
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

// The inverse of AppendEscapedPath, accepting only "\\" and "\x" followed by two hex digits of
// either case. Any other backslash, or "\x" with fewer than two characters after it, gives
// nullopt; so "a\x4" and "a\q" both fail.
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

// An instant outside kFirstWallSecond..kLastWallSecond is written as "@<seconds>.<nine-digit
// nanoseconds>", so that any instant can be read back. For example, seconds -5 and nanoseconds 0
// give "@-5.000000000". Any other instant is written as fixed-width date text ending in 'Z'.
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
  // Writes the last width digits of value right to left, from at onward; put(5, 3, 2) puts "03" at
  // positions 5 and 6.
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
  // sizeof text - 1 leaves out the array's terminating NUL.
  out.append(text, sizeof text - 1);
}

}  // namespace

std::string JournalInstantText(FileInstant instant) {
  std::string out;
  AppendJournalInstant(out, instant);
  return out;
}

// Reads both forms AppendJournalInstant writes. In the '@' form, the seconds are everything
// between '@' and the first '.', and from_chars must use all of it. In the date form, each field
// has a fixed width and its separator, and IsValid rejects impossible dates. Both forms then need
// exactly nine nanosecond digits.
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
  // Only the date form ends in 'Z'. Nothing may follow, so "@5.000000000Z" and a date with
  // trailing spaces are both refused.
  if (text[0] != '@' && !Expect(text, pos, 'Z')) return std::nullopt;
  if (pos != text.size()) return std::nullopt;
  return instant;
}

namespace {

// The about line reads "# applied <instant>, <count> entries".
constexpr std::string_view kAboutStart = "# applied ";
constexpr std::string_view kAboutCount = ", ";
constexpr std::string_view kAboutEnd = " entries";

}  // namespace

// Stamps the journal with the current instant.
JournalText::JournalText() : JournalText(platform::NowInstant()) {}

JournalText::JournalText(FileInstant appliedAt) : appliedAt_(appliedAt) {}

// With LinesOnly, Text returns only the entry lines, with no heading and no about line.
JournalText::JournalText(LinesOnly) : appliedAt_{}, linesOnly_(true) {}

// With roomForCount, the field is padded with spaces to the width of the widest count, so a later
// count can overwrite it in place at CountOffset. For example, 3 gives "3 entries" plus 19 spaces:
// 28 bytes, the same as a 20-digit count.
std::string JournalCountField(std::size_t entries, bool roomForCount) {
  std::string field = std::to_string(entries);
  field += kAboutEnd;
  // The widest count a std::size_t holds has 20 digits.
  if (roomForCount) field.resize(20 + kAboutEnd.size(), ' ');
  return field;
}

std::string JournalAboutLine(const JournalAbout& about, bool roomForCount) {
  std::string line(kAboutStart);
  AppendJournalInstant(line, about.appliedAt);
  line += kAboutCount;
  line += JournalCountField(about.entries, roomForCount);
  return line;
}

// The byte offset of the count within Text(true): the heading and its newline, plus the padded
// about line, less the padded count field. This holds because that field ends the about line and
// both lengths are padded to the same width.
std::size_t JournalText::CountOffset() const {
  return kJournalHeading.size() + 1 + JournalAboutLine({appliedAt_, count_}, true).size() -
         JournalCountField(count_, true).size();
}

// The 160 bytes reserved cover the heading, the about line and the column line.
std::string JournalText::Text(bool roomForCount) const {
  if (linesOnly_) return entries_;
  std::string text;
  text.reserve(entries_.size() + 160);
  text += kJournalHeading;
  text += '\n';
  text += JournalAboutLine({appliedAt_, count_}, roomForCount);
  text += "\n# path\tcreation\tlast access\tlast write (UTC; \"-\": no creation time kept)\n";
  text += entries_;
  return text;
}

// Only the first two lines of head are looked at, so a prefix of a journal is enough.
std::optional<JournalAbout> ReadJournalAbout(std::string_view head) {
  const std::size_t first = head.find('\n');
  if (first == std::string_view::npos || head.substr(0, first) != kJournalHeading)
    return std::nullopt;
  std::string_view line = head.substr(first + 1);
  line = line.substr(0, line.find('\n'));
  // Spaces after the count are room for a larger one.
  while (line.ends_with(' ')) line.remove_suffix(1);
  // (Start and end must not overlap: "# applied entries" has both.)
  if (line.size() < kAboutStart.size() + kAboutEnd.size() || !line.starts_with(kAboutStart) ||
      !line.ends_with(kAboutEnd))
    return std::nullopt;
  // The count and the instant are split at the first ", ", and the count must be all digits.
  line.remove_prefix(kAboutStart.size());
  line.remove_suffix(kAboutEnd.size());
  const std::size_t comma = line.find(kAboutCount);
  if (comma == std::string_view::npos) return std::nullopt;
  JournalAbout about;
  const auto instant = ParseJournalInstant(line.substr(0, comma));
  const std::string_view count = line.substr(comma + kAboutCount.size());
  const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), about.entries);
  if (!instant || ec != std::errc() || end != count.data() + count.size()) return std::nullopt;
  about.appliedAt = *instant;
  return about;
}

// Appends one entry line. An entry without a creation time gets "-" in that column.
void JournalText::Add(const JournalEntry& entry) {
  const std::size_t lineStart = entries_.size();
  AppendEscapedPath(entries_, entry.path);
  // The three times and their tabs take at most about a hundred bytes more.
  if (entries_.size() - lineStart > kMaxJournalLineBytes - 128) {
    // The half-written path is cut off before throwing, so entries_ keeps only whole lines and
    // count_ stays in step with them.
    entries_.resize(lineStart);
    throw JournalError("the path " + std::string(entry.path.substr(0, 200)) +
                       "... is too long for the undo journal");
  }
  entries_ += '\t';
  if (entry.birth)
    AppendJournalInstant(entries_, *entry.birth);
  else
    entries_ += '-';
  entries_ += '\t';
  AppendJournalInstant(entries_, entry.access);
  entries_ += '\t';
  AppendJournalInstant(entries_, entry.write);
  entries_ += '\n';
  ++count_;
}

namespace {

// Reads a journal line by line, checking each as it comes: the heading first, so that a file
// that is not a journal is given up at its first line.
class JournalReader {
 public:
  // source starts every message ("<file>: "); empty for a text.
  explicit JournalReader(std::string source) : source_(std::move(source)) {}

  void TakeLine(std::string_view line) {
    ++lineNumber_;
    if (lineNumber_ == 1) {
      if (line != kJournalHeading) throw Fail("not a Stampwright undo journal");
      return;
    }
    if (line.size() > kMaxJournalLineBytes) throw LineTooLong(lineNumber_);
    if (line.empty() || line[0] == '#') return;

    std::string_view fields[4];
    std::size_t count = 0;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      // The check runs before each field is stored, so a fifth field throws at once; when there
      // are exactly four, the fourth has no tab after it and the loop ends.
      if (count == 4) throw Fail("more than four fields");
      fields[count++] = line.substr(from, tab == std::string_view::npos ? tab : tab - from);
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    if (count != 4) throw Fail("expected a path and three times separated by tabs");
    JournalEntry entry;
    // The path must unescape, be non-empty and hold no NUL, which "\x00" could produce. It must
    // also start with '/'.
    auto path = UnescapeJournalPath(fields[0]);
    if (!path || path->empty()) throw Fail("malformed path");
    if (path->find('\0') != std::string::npos)
      throw Fail("the path holds a NUL byte, which no file name can");
    if (path->front() != '/') throw Fail("the path '" + *path + "' is not absolute");
    entry.path = std::move(*path);
    if (fields[1] != "-") {
      entry.birth = ParseJournalInstant(fields[1]);
      if (!entry.birth) throw Fail("malformed creation time '" + std::string(fields[1]) + "'");
    }
    const auto access = ParseJournalInstant(fields[2]);
    if (!access) throw Fail("malformed last-access time '" + std::string(fields[2]) + "'");
    const auto write = ParseJournalInstant(fields[3]);
    if (!write) throw Fail("malformed last-write time '" + std::string(fields[3]) + "'");
    entry.access = *access;
    entry.write = *write;
    entries_.push_back(std::move(entry));
  }

  // A last line without its line end: a batch cut short by a crash, left out unless it can be
  // read whole (then only its line end was lost). The heading must be whole.
  void TakeLastLine(std::string_view line) {
    // A heading without its line end is still checked and may throw. Any other cut-short line that
    // fails to parse is dropped.
    if (lineNumber_ == 0) return TakeLine(line);
    try {
      TakeLine(line);
    } catch (const JournalError&) {
    }
  }

  // A line that has grown past the longest line a journal holds, its end not read yet.
  JournalError LineTooLong(std::size_t lineNumber) const {
    return JournalError(source_ + "line " + std::to_string(lineNumber) + ": longer than " +
                        std::to_string(kMaxJournalLineBytes) + " bytes, which no journal line is");
  }
  std::size_t LinesTaken() const { return lineNumber_; }

  // No line at all means an empty file, which is not a journal.
  std::vector<JournalEntry> Finish() {
    if (lineNumber_ == 0)
      throw JournalError(source_ + "empty file: not a Stampwright undo journal");
    return std::move(entries_);
  }

 private:
  JournalError Fail(const std::string& why) const {
    return JournalError(source_ + "line " + std::to_string(lineNumber_) + ": " + why);
  }

  std::string source_;
  std::size_t lineNumber_ = 0;
  std::vector<JournalEntry> entries_;
};

}  // namespace

// A text ending in '\n' leaves no partial last line. An empty text throws in Finish.
std::vector<JournalEntry> ParseJournal(std::string_view text) {
  JournalReader reader("");
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      reader.TakeLastLine(text.substr(pos));
      break;
    }
    reader.TakeLine(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return reader.Finish();
}

// Returns an empty string when file may be written, and otherwise why not. A missing file is
// accepted as a new one.
std::string JournalTargetProblem(const std::string& file, const Catalogue* list) {
  using Type = platform::PathFacts::Type;
  const platform::PathFacts facts = platform::FactsOf(file);
  switch (facts.type) {
    case Type::Missing:
      return {};
    case Type::SymbolicLink:
      return "it is a symbolic link, which is never followed; give a new file or a journal";
    case Type::Folder:
      return "it is a folder; give a new file or a journal";
    case Type::Other:
      return "it is not a regular file (a device, FIFO or socket); give a new file or a journal";
    case Type::RegularFile:
      break;
  }
  // Reads at most the heading and one byte more. The file is replaced only if those bytes are
  // exactly the heading and its newline.
  std::string head(kJournalHeading.size() + 1, '\0');
  try {
    platform::RegularFileReader in(file, platform::LinkRule::Refuse);
    std::size_t got = 0;
    while (got < head.size()) {
      const std::size_t n = in.Read(head.data() + got, head.size() - got);
      if (n == 0) break;
      got += n;
    }
    head.resize(got);
  } catch (const std::runtime_error& e) {
    return std::string("it cannot be read: ") + e.what();
  }
  if (head != std::string(kJournalHeading) + "\n")
    return "the file exists and is not an undo journal of this program, so it is not replaced";
  if (list != nullptr) {
    // When file has no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the name is the
    // whole string.
    const std::string_view name = std::string_view(file).substr(file.find_last_of('/') + 1);
    bool listed = false;
    // Only entries with the same file name are looked up. Device and inode are then compared, so
    // another path to the same file is caught too.
    list->Walk([&](const CatalogueNode& node) {
      if (listed || node.entry.FileName() != name) return;
      const platform::PathFacts item = platform::FactsOf(node.entry.FullPath());
      listed = item.device == facts.device && item.inode == facts.inode;
    });
    if (listed) return "it is one of the files being changed";
  }
  return {};
}

// Any exception from creating the folder or writing the file is rethrown as a JournalError naming
// the file.
void SaveJournal(const std::string& file, const JournalText& journal, bool roomForCount) {
  if (const std::string problem = JournalTargetProblem(file); !problem.empty())
    throw JournalError("cannot write the undo journal " + file + ": " + problem);
  try {
    const std::string folder = FolderOf(file);
    if (!folder.empty()) platform::CreateFolders(folder);
    platform::WriteWholeFileAtomically(file, journal.Text(roomForCount));
  } catch (const std::exception& e) {
    throw JournalError("cannot write the undo journal " + file + ": " + e.what());
  }
}

// Reads in 64 KiB chunks. A whole line in the buffer goes straight to the reader; a line split
// across chunks is joined in pending first.
std::vector<JournalEntry> LoadJournal(const std::string& file) {
  const auto cannotRead = [&](const std::runtime_error& e) {
    return JournalError("cannot read the undo journal " + file + ": " + e.what());
  };
  // A journal is a regular file named as it is: a link, a FIFO or a device is refused before
  // anything is read, and no line may grow without bound.
  std::optional<platform::RegularFileReader> in;
  try {
    in.emplace(file, platform::LinkRule::Refuse);
  } catch (const std::runtime_error& e) {
    throw cannotRead(e);
  }
  JournalReader reader(file + ": ");
  std::string pending;  // the start of a line whose end has not been read yet
  std::vector<char> buffer(65536);
  for (;;) {
    std::size_t n = 0;
    try {
      n = in->Read(buffer.data(), buffer.size());
    } catch (const std::runtime_error& e) {
      throw cannotRead(e);
    }
    if (n == 0) break;
    std::string_view chunk(buffer.data(), n);
    for (std::size_t newline; (newline = chunk.find('\n')) != std::string_view::npos;) {
      if (pending.empty()) {
        reader.TakeLine(chunk.substr(0, newline));
      } else {
        pending.append(chunk.substr(0, newline));
        reader.TakeLine(pending);
        pending.clear();
      }
      chunk.remove_prefix(newline + 1);
    }
    pending.append(chunk);
    // The heading is checked as soon as there is more than it; a long line ends the reading.
    if (reader.LinesTaken() == 0 && pending.size() > kJournalHeading.size())
      reader.TakeLine(pending);
    // The line being read is one past the lines already taken.
    if (pending.size() > kMaxJournalLineBytes) throw reader.LineTooLong(reader.LinesTaken() + 1);
  }
  // A last line without its line end goes to TakeLastLine, which drops it if it is cut short.
  if (!pending.empty()) reader.TakeLastLine(pending);
  return reader.Finish();
}

// Empty when the platform gives no user state folder, and then LastApplyJournalPath is empty too.
std::string JournalFolder() {
  const std::string state = platform::UserStateHome();
  return state.empty() ? std::string() : state + "/stampwright";
}

std::string LastApplyJournalPath() {
  const std::string folder = JournalFolder();
  return folder.empty() ? std::string() : folder + "/last-apply.journal";
}

}  // namespace stampwright
