#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/catalogue/apply_changes.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/progress.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/tree_stream.h"
#include "core/platform/file_system.h"

namespace stampwright {

// Gives the entries of one batch their previews: a change operation on a catalogue that holds
// only that batch, at its top level, in walk order. It may throw to end the apply (a shift out of
// the calendar): see StreamedApply.
using BatchChange = std::function<void(Catalogue& batch)>;

struct StreamedApplyOptions {
  std::string journalFile;  // the undo journal (BatchJournal); empty: none
  unsigned writeThreads = 2;
  // Threads that change batches (several at once, in any order) and make their journal lines:
  // only for a change whose outcome for an entry depends on that entry alone. 0: the calling
  // thread changes the batches one after another, in walk order.
  unsigned changeThreads = 0;
  // Entries of the first batch; each later batch takes twice as many, up to maxBatch. Small first
  // batches start the writing early; large later ones need fewer journal syncs.
  std::size_t firstBatch = 512;
  std::size_t maxBatch = 2048;
  // Batches that may be under way at once (changed, journalled or being written).
  std::size_t batchesUnderWay = 4;
  // Read every entry, then change and journal them all, before any is written: for paths that
  // overlap (PathsOverlap), whose later entries would otherwise be read after earlier ones were
  // written, and for a change that reads folders of the tree itself. Memory then grows with the
  // entries.
  bool readAllFirst = false;
};

// Applies a change to every entry a tree stream hands over, batch by batch, without holding more
// than a few batches: each batch's entries get their previews (change), the times of those whose
// previews differ from their current times go to the undo journal, which is on the disk before
// any of them is written, and then the previews are written on options.writeThreads threads.
//
// The outcome is that of reading everything first, changing the list and applying it with
// ListController::ApplyChanges on one thread with the times the read found
// (ListController::JournalTimes): the same items written with the same times, the same results,
// the same report (ApplyTally::Report) and the same journal, also after failures and a cancel.
//
// - progress is told, on the calling thread, how many entries were visited, and may cancel: the
//   threads finish the entries they took, which are always the first ones in walk order; the
//   rest are read to the end of the stream only to count the entries not visited.
// - A journal that cannot be written throws JournalError: nothing is written when it is the
//   first batch ("Nothing was changed."); otherwise the entries written before are named in the
//   journal, and the message says how many.
// - When change throws, no entry of that batch or later is written; the entries written before
//   are set back from the journal, which is then removed (so that, as when a change throws
//   before an apply, nothing has changed: the times to the nanosecond, but not the change times
//   the system keeps), and the exception is thrown on, its message extended when some entry
//   could not be set back.
// - Before anything is thrown, the stream is read to its end, so that every path is told done.
// - At the end the journal keeps only the entries that were written (KeepWrittenInJournal).
ApplyTally StreamedApply(TreeStream& stream, const BatchChange& change,
                         const RegionalSettings& settings, platform::FileSystem& fs,
                         const StreamedApplyOptions& options,
                         const ProgressCallback& progress = {});

}  // namespace stampwright
