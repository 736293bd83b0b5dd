// The undo journal reader: a journal is read from a file that anyone may have written, and undo
// writes times to the paths it names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/apply_journal.h"
#include "fuzz/fuzz_check.h"

using namespace stampwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Any byte string but one with a NUL (which no path holds) survives escaping.
  if (text.find('\0') == std::string_view::npos)
    fuzz::Require(UnescapeJournalPath(EscapeJournalPath(text)) == text,
                  "an escaped path unescapes to itself");

  if (const auto instant = ParseJournalInstant(text)) {
    fuzz::Require(instant->nanoseconds < 1000000000, "nanoseconds stay below a second");
    fuzz::Require(ParseJournalInstant(JournalInstantText(*instant)) == instant,
                  "an instant read is written and read back the same");
  }

  // The remark the undo history reads from a journal's first lines.
  if (const auto about = ReadJournalAbout(text)) {
    const auto back = ReadJournalAbout(JournalText(about->appliedAt).Text());
    fuzz::Require(back && back->appliedAt == about->appliedAt,
                  "the moment an apply began is written and read back the same");
  }

  std::vector<JournalEntry> entries;
  try {
    entries = ParseJournal(text);
  } catch (const JournalError&) {
    return 0;
  }
  JournalText again(FileInstant{0, 0});
  for (const JournalEntry& entry : entries) {
    fuzz::Require(!entry.path.empty() && entry.path.front() == '/', "undo names absolute paths");
    fuzz::Require(entry.path.find('\0') == std::string::npos, "undo names paths without NUL");
    again.Add(entry);
  }
  const std::string rewritten = again.Text();
  const auto about = ReadJournalAbout(rewritten);
  fuzz::Require(about && about->entries == entries.size(),
                "a journal tells how many entries it holds");
  try {
    fuzz::Require(ParseJournal(rewritten) == entries,
                  "the entries read are written and read back the same");
  } catch (const JournalError&) {
    fuzz::Require(false, "a journal the program writes reads back");
  }

  // A journal written batch by batch leaves room after its count and writes the final count
  // there in place: both read back, and the entries stay the same.
  std::string roomy = again.Text(true);
  const auto first = ReadJournalAbout(roomy);
  fuzz::Require(first && first->entries == entries.size(), "a count with room after it is read");
  const std::string field = JournalCountField(entries.size() + 7, true);
  fuzz::Require(field.size() == JournalCountField(entries.size(), true).size(),
                "every count takes the same room");
  roomy.replace(again.CountOffset(), field.size(), field);
  const auto counted = ReadJournalAbout(roomy);
  fuzz::Require(counted && counted->entries == entries.size() + 7,
                "a count written into its room is read");
  try {
    fuzz::Require(ParseJournal(roomy) == entries, "the room changes no entry");
  } catch (const JournalError&) {
    fuzz::Require(false, "a journal with room for its count reads back");
  }
  return 0;
}
