#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/file_instant.h"

namespace stampwright {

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
// the start of the path as "\xHH". Lines that begin with "#" are remarks.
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

// Builds the text of a journal, entry after entry.
class JournalText {
 public:
  JournalText();
  // Without the heading: the lines of a batch added to a journal already begun.
  struct LinesOnly {};
  explicit JournalText(LinesOnly);
  void Add(const JournalEntry& entry);
  const std::string& Text() const { return text_; }
  std::size_t Count() const { return count_; }

 private:
  std::string text_;
  std::size_t count_ = 0;
};

// The entries of a journal's text, in order. A last line without its line end that cannot be read
// is a batch cut short and left out. Throws JournalError ("line N: ...") for a text that is not a
// journal.
std::vector<JournalEntry> ParseJournal(std::string_view text);

// One path as a journal writes it, and back (nullopt for a malformed escape).
std::string EscapeJournalPath(std::string_view path);
std::optional<std::string> UnescapeJournalPath(std::string_view text);

// One instant as a journal writes it, and back.
std::string JournalInstantText(FileInstant instant);
std::optional<FileInstant> ParseJournalInstant(std::string_view text);

// Writes the journal file durably (a temporary file beside it, flushed, renamed over it) and
// creates its folder if needed. Throws JournalError: "cannot write the undo journal <file>: <why>".
void SaveJournal(const std::string& file, const JournalText& journal);
// Reads a journal file. Throws JournalError naming the file, and the line for a malformed one.
std::vector<JournalEntry> LoadJournal(const std::string& file);

// The folder of the program's journals: $XDG_STATE_HOME/stampwright, or
// ~/.local/state/stampwright. Empty when no home folder is known.
std::string JournalFolder();
// The journal of the window's last apply, in JournalFolder().
std::string LastApplyJournalPath();

}  // namespace stampwright
