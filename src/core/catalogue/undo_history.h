#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/regional_settings.h"
#include "core/platform/file_instant.h"

namespace stampwright {

// The undo history: the journals of the last applies, kept in the program's state folder
// (JournalFolder(), apply_journal.h) and shared by the window and the command line. Every apply
// that writes something leaves one journal there, named after where it ran and when it began
// ("window-20261212T144004.515750355Z-27569.journal", "cli-..."); the newest kHistoryLength
// stay. Undo takes the newest, and once it has run to its end that journal leaves the history,
// so that the next undo steps one apply further back.
inline constexpr std::size_t kHistoryLength = 20;

// One apply of the history.
struct HistoryItem {
  std::string file;       // the journal
  FileInstant appliedAt;  // when the apply began (from the journal; else its file's write time)
  std::size_t entries = 0;
  std::string origin;  // "window", "command line", or empty for a journal named otherwise
};

// A new journal file in folder for an apply that begins now; origin is "window" or "cli".
std::string NewHistoryJournalPath(const std::string& folder, std::string_view origin);

// The apply a journal file records; nullopt when the file is not a journal (or cannot be read).
std::optional<HistoryItem> DescribeJournalFile(const std::string& file);

// Every journal in folder, newest apply first.
std::vector<HistoryItem> ListHistory(const std::string& folder);

// Keeps the newest kHistoryLength journals of folder and removes the others. Best effort: a
// journal that cannot be removed stays.
void PruneHistory(const std::string& folder);

// Takes a journal out of the history (removes its file). Returns false with the reason when the
// file cannot be removed.
bool RemoveFromHistory(const std::string& file, std::string& reason);

// After an apply that wrote its journal into the history folder: a journal that records no entry
// written is taken out again (an apply that changed nothing leaves nothing to undo and takes no
// place in the history); otherwise the history is pruned to its newest journals. Returns whether
// the journal stays.
bool SettleHistoryJournal(const std::string& folder, const std::string& file, bool recordsAWrite);

// When an apply began, as a time text in the user's settings and the local zone.
std::string AppliedAtText(const HistoryItem& item, const RegionalSettings& settings);

// How an apply is named to the user: "the apply of 12/12/2026 3:40:04 PM in the window
// (3 entries)", the time in the user's settings and the local zone.
std::string ApplyDescription(const HistoryItem& item, const RegionalSettings& settings);

}  // namespace stampwright
