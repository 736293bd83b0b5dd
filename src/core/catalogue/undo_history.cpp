/*
 * Keeps the undo history folder of apply journals. It names each new journal from the current time
 * and the process id, and reads only the first bytes of a journal to describe it. It lists the
 * journals newest apply first and removes those beyond kHistoryLength. SettleHistoryJournal either
 * removes a journal that records no write, or prunes the folder through ListHistory. AppliedAtText
 * and ApplyDescription turn a listed item into text for the user.
 */
#include "core/catalogue/undo_history.h"

#include <algorithm>
#include <stdexcept>

#include "core/catalogue/apply_journal.h"
#include "core/catalogue/calendar.h"
#include "core/catalogue/digit_text.h"
#include "core/catalogue/time_text.h"
#include "core/platform/directory_reader.h"
#include "core/platform/file_places.h"
#include "core/platform/time_zone.h"
#include "core/platform/whole_file.h"

namespace stampwright {
namespace {

constexpr std::string_view kJournalSuffix = ".journal";

std::string OriginOf(std::string_view name) {
  // The name "last-apply.journal" also counts as a window apply; any name matching neither prefix
  // gets an empty origin.
  if (name.starts_with("window-") || name == "last-apply.journal") return "window";
  if (name.starts_with("cli-")) return "command line";
  return {};
}

// The first bytes of a file, enough for a journal's heading and its remark.
std::optional<std::string> HeadOf(const std::string& file) {
  try {
    platform::RegularFileReader in(file, platform::LinkRule::Refuse);
    // At most 512 bytes are read. A shorter file gives a shorter head, since a Read of 0 ends the
    // loop and the string is cut to what arrived.
    std::string head(512, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
      const std::size_t n = in.Read(head.data() + got, head.size() - got);
      if (n == 0) break;
      got += n;
    }
    head.resize(got);
    return head;
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

}  // namespace

std::string NewHistoryJournalPath(const std::string& folder, std::string_view origin) {
  const FileInstant now = platform::NowInstant();
  const LocalDateTime t = LocalDateTimeOf(now.seconds);
  std::string name(origin);
  name += '-';
  // Every field has a fixed width, so names of one origin sort in the order they were made, as in
  // "window-20261212T144004.515750355Z-27569.journal".
  AppendZeroPadded(name, t.year, 4);
  AppendZeroPadded(name, t.month, 2);
  AppendZeroPadded(name, t.day, 2);
  name += 'T';
  AppendZeroPadded(name, t.hour, 2);
  AppendZeroPadded(name, t.minute, 2);
  AppendZeroPadded(name, t.second, 2);
  name += '.';
  AppendZeroPadded(name, now.nanoseconds, 9);
  name += "Z-";
  name += std::to_string(platform::ProcessId());
  name += kJournalSuffix;
  return folder + "/" + name;
}

std::optional<HistoryItem> DescribeJournalFile(const std::string& file) {
  const std::optional<std::string> head = HeadOf(file);
  // The heading must be followed by a newline; a file that merely starts with the heading text is
  // refused.
  if (!head || !head->starts_with(std::string(kJournalHeading) + "\n")) return std::nullopt;
  HistoryItem item;
  item.file = file;
  // With no '/' in file, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
  // taken as the name.
  item.origin = OriginOf(std::string_view(file).substr(file.find_last_of('/') + 1));
  if (const std::optional<JournalAbout> about = ReadJournalAbout(*head)) {
    item.appliedAt = about->appliedAt;
    item.entries = about->entries;
    return item;
  }
  // A journal of an older version: counted, and dated by its file.
  std::string reason;
  const auto info = platform::ReadPathItem(file, reason);
  if (!info) return std::nullopt;
  item.appliedAt = info->times.write;
  try {
    // Counting an older journal's entries loads it whole; a journal that fails to load is left out
    // of the history.
    item.entries = LoadJournal(file).size();
  } catch (const JournalError&) {
    return std::nullopt;
  }
  return item;
}

std::vector<HistoryItem> ListHistory(const std::string& folder) {
  std::vector<HistoryItem> items;
  const platform::FolderListing listing = platform::ListFolder(folder);
  for (const platform::ListedItem& listed : listing.items) {
    if (listed.isDirectory || listed.isSymlink || !listed.name.ends_with(kJournalSuffix)) continue;
    if (auto item = DescribeJournalFile(folder + "/" + listed.name)) items.push_back(*item);
  }
  std::sort(items.begin(), items.end(), [](const HistoryItem& a, const HistoryItem& b) {
    if (a.appliedAt != b.appliedAt) return a.appliedAt > b.appliedAt;
    // Equal instants are ordered by file name, descending, so the listing order does not depend on
    // the folder's order.
    return a.file > b.file;
  });
  return items;
}

void PruneHistory(const std::string& folder) {
  const std::vector<HistoryItem> items = ListHistory(folder);
  std::string reason;
  // Indexes from kHistoryLength on are the oldest applies; a failed removal is ignored and its
  // reason dropped.
  for (std::size_t i = kHistoryLength; i < items.size(); ++i)
    platform::RemoveFile(items[i].file, reason);
}

bool RemoveFromHistory(const std::string& file, std::string& reason) {
  return platform::RemoveFile(file, reason);
}

bool SettleHistoryJournal(const std::string& folder, const std::string& file, bool recordsAWrite) {
  if (!recordsAWrite) {
    std::string reason;
    RemoveFromHistory(file, reason);  // best effort: a journal that stays undoes nothing
    return false;
  }
  // Pruning runs after the new journal is already in the folder, so it counts among the
  // kHistoryLength kept.
  PruneHistory(folder);
  return true;
}

std::string AppliedAtText(const HistoryItem& item, const RegionalSettings& settings) {
  try {
    return FileTimeToText(item.appliedAt, settings);
  } catch (const TimeRangeError&) {
    // An instant the time text cannot show is given in the journal's own instant text instead of
    // failing.
    return JournalInstantText(item.appliedAt);
  }
}

std::string ApplyDescription(const HistoryItem& item, const RegionalSettings& settings) {
  std::string text = "the apply of " + AppliedAtText(item, settings);
  if (item.origin == "window")
    text += " in the window";
  else if (item.origin == "command line")
    text += " on the command line";
  // Only exactly 1 takes "entry"; 0 reads "(0 entries)".
  text += " (" + std::to_string(item.entries) + (item.entries == 1 ? " entry)" : " entries)");
  return text;
}

}  // namespace stampwright
