#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/catalogue/apply_changes.h"
#include "core/catalogue/apply_journal.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/progress.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/times_as_read.h"
#include "core/platform/file_system.h"

namespace stampwright {

// What an apply recorded in its journal before it wrote anything.
struct RecordedJournal {
  std::string file;
  FileInstant appliedAt;  // when the apply began, as the journal says
  std::vector<JournalEntry> entries;
  std::vector<std::size_t> snapshotIndex;  // the snapshot item of each entry
};

// Records in journalFile, before anything is written, the times on disk of every snapshot item
// that the apply is going to change (one of its kinds is written, ApplyItem::Writes; the
// others are left exactly as they are). An item that cannot be read is left out: its write fails
// and there is nothing to restore. Throws JournalError when the journal cannot be written: the
// apply must then stop before it touches any file. An item whose times are in known (read
// moments ago by the caller) takes them from there instead of being read again.
RecordedJournal RecordApplyJournal(const ApplySnapshot& snapshot, const std::string& journalFile,
                                   platform::FileSystem& fs, const TimesAsRead* known = nullptr);

// After the write step: when some recorded item was not written (its write failed, or a cancel
// came first), writes the journal again with the written items only, so that an undo never sets
// back the times of a file the apply did not change. Best effort: when that fails, the first
// journal stays.
void KeepWrittenInJournal(const RecordedJournal& journal, const ApplyResult& result) noexcept;

// An undo: the journal's entries, as the targets of a run that is reported like an apply.
struct UndoRun {
  std::string journal;  // the journal file undone
  std::vector<JournalEntry> entries;
  ApplySnapshot targets;  // one item per entry, the path only, for ApplyReport
  ApplyResult result;
  std::vector<bool> creationRestored;  // per entry: its creation time was written back
};

// Writes back, entry after entry, the recorded last-access and last-write times exactly, to the
// nanosecond, without following symbolic links. An item whose creation time now differs from the
// recorded one gets it back too where its file system takes creation times (NTFS, SMB; to the
// file system's 100 ns). On any other file system such an item is another file put in its place,
// so it fails ("it was replaced after the apply ... cannot be set on ext4") and nothing is written
// to it. Where either creation time is unknown, the entry is written. An entry is written whole or
// not at all. progress is told the number of entries visited and may cancel after the entry
// being written.
UndoRun UndoJournal(std::vector<JournalEntry> entries, platform::FileSystem& fs,
                    const ProgressCallback& progress = {});

// The report of an undo, worded like that of an apply ("total file: ...").
std::string UndoReport(const UndoRun& run, const RegionalSettings& settings);

// In one update: every entry of the list whose path an undo restored takes the restored times
// (instants and their texts) as its current times and previews (its creation time only where the
// undo wrote it back), and PendingWrite false.
void MergeUndoResult(Catalogue& catalogue, const UndoRun& run, const RegionalSettings& settings);

}  // namespace stampwright
