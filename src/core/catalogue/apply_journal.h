#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_instant.h"

namespace stampwright {

class Catalogue;

// The undo journal: before an apply writes anything, the exact times that every entry it is
// about to change has on disk, so that undo can write them back to the nanosecond.
//
// The file is text, one line per entry after a heading line:
//   # Stampwright undo journal 1
//   <path> TAB <creation> TAB <last access> TAB <last write>
// Instants are UTC with nine decimals, "2024-02-29T13:05:00.123456789Z" ("@<seconds>.<nanoseconds>"
// for an instant outside the years 1 to 9999); the creation time is "-" where the file system
// keeps none. Paths are byte strings; so that every byte string survives, a backslash is written
// "\\", and every byte below 0x20, 0x7F, every byte that is not part of valid UTF-8 and a "#" at
// the start of the path as "\xHH". Lines that begin with "#" are remarks. A reader takes only
// absolute paths without NUL bytes and lines of at most kMaxJournalLineBytes.
//
// A large apply writes its journal in batches, each on the disk before the files it names are
// written; a crash while a batch is added can leave its last line cut short (no line end). Such
// a line names no file that was written, so a reader leaves it out.
struct JournalEntry {
  std::string path;
  std::optional<FileInstant> birth;
  FileInstant access;
  FileInstant write;
  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// A journal that cannot be written or read. The message says which file and why.
class JournalError : public std::runtime_error {
 public:
  explicit JournalError(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr std::string_view kJournalHeading = "# Stampwright undo journal 1";

// The longest line a journal holds: room for a path of a quarter of it with every byte escaped.
// A longer line is an error, so that no file can make a reader hold an endless line.
inline constexpr std::size_t kMaxJournalLineBytes = std::size_t{1} << 20;

// Builds the text of a journal, entry after entry. Below the heading a remark tells when the
// apply began and how many entries the journal holds ("# applied <instant>, <n> entries"), so
// that the undo history can name an apply without reading all of it.
class JournalText {
 public:
  // appliedAt: the moment the apply began (UTC); by default now.
  JournalText();
  explicit JournalText(FileInstant appliedAt);
  // Without the heading and its remarks: the lines of a batch added to a journal already begun.
  struct LinesOnly {};
  explicit JournalText(LinesOnly);
  // Throws JournalError for a path so long that its line would pass kMaxJournalLineBytes.
  void Add(const JournalEntry& entry);
  // The entry lines alone (all of Text() for LinesOnly), without a copy.
  std::string_view Lines() const { return entries_; }
  // With roomForCount, the remark that counts the entries leaves room for any larger count
  // (JournalAboutLine), so that a journal added to batch by batch can count them all in place.
  std::string Text(bool roomForCount = false) const;
  // Where the count of that remark begins in Text(true).
  std::size_t CountOffset() const;
  std::size_t Count() const { return count_; }
  FileInstant AppliedAt() const { return appliedAt_; }

 private:
  FileInstant appliedAt_;
  std::string entries_;
  std::size_t count_ = 0;
  bool linesOnly_ = false;
};

// What the remark below a journal's heading tells (JournalText), read from the journal's first
// lines; nullopt when they hold no such remark (a journal of an older version) or are not those
// of a journal.
struct JournalAbout {
  FileInstant appliedAt;
  std::size_t entries = 0;
};
std::optional<JournalAbout> ReadJournalAbout(std::string_view head);
// The remark below the heading that says what about says, without its line end. With
// roomForCount, spaces follow up to the length the largest count would give, and
// JournalCountField(n, true) at CountFieldStart() of the line gives the same line for count n.
std::string JournalAboutLine(const JournalAbout& about, bool roomForCount = false);
std::string JournalCountField(std::size_t entries, bool roomForCount);

// The entries of a journal's text, in order. Throws JournalError ("line N: ...") for a text that
// is not a journal, a relative path, a path with a NUL byte ("\x00") and a line longer than
// kMaxJournalLineBytes. A last line without its line end that cannot be read is a batch cut short
// and left out.
std::vector<JournalEntry> ParseJournal(std::string_view text);

// One path as a journal writes it, and back (nullopt for a malformed escape).
std::string EscapeJournalPath(std::string_view path);
std::optional<std::string> UnescapeJournalPath(std::string_view text);

// One instant as a journal writes it, and back.
std::string JournalInstantText(FileInstant instant);
std::optional<FileInstant> ParseJournalInstant(std::string_view text);

// Why a journal may not be written at file, or empty when it may. A journal replaces what is at
// its path, so only a new path or an existing journal of this program (its heading read without
// following a link) may take one: a symbolic link, a folder, a device, a FIFO, a socket and any
// other file are refused, and so is a journal that is itself an item of list (the same file
// under the same name), whose times the apply would change.
std::string JournalTargetProblem(const std::string& file, const Catalogue* list = nullptr);

// Writes the journal file durably (a temporary file beside it, flushed, renamed over it) and
// creates its folder if needed; refuses a file that JournalTargetProblem names. Throws
// JournalError: "cannot write the undo journal <file>: <why>".
void SaveJournal(const std::string& file, const JournalText& journal, bool roomForCount = false);
// Reads a journal file as ParseJournal reads its text. Only a regular file is opened, without
// following a symbolic link and without blocking (a FIFO or a device is refused); the heading is
// checked before the rest is read. Throws JournalError naming the file, and the line for a
// malformed one.
std::vector<JournalEntry> LoadJournal(const std::string& file);

// The folder of the program's journals: $XDG_STATE_HOME/stampwright, or
// ~/.local/state/stampwright. Empty when no home folder is known.
std::string JournalFolder();
// The journal of the window's last apply, in JournalFolder().
std::string LastApplyJournalPath();

}  // namespace stampwright
