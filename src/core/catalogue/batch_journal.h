#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/apply_journal.h"

namespace stampwright {

namespace platform {
class SyncedAppender;
}

// An undo journal written batch by batch, for an apply that writes its entries batch by batch:
// each batch's lines are on the disk before any file they name is written, so a crash at any
// moment leaves every file written undoable. The file reads as one journal of all the batches.
class BatchJournal {
 public:
  explicit BatchJournal(std::string file);
  ~BatchJournal();
  BatchJournal(const BatchJournal&) = delete;
  BatchJournal& operator=(const BatchJournal&) = delete;

  const std::string& File() const { return file_; }
  // Whether the file was written (its first batch, heading included).
  bool Begun() const { return begun_; }
  // Entry lines written so far.
  std::size_t Lines() const { return lines_; }
  // Whether the remark below the heading, which counts the entries of the first batch, no longer
  // tells how many the journal holds (CountAll or KeepOnly set it right).
  bool CountStale() const { return begun_ && lines_ != firstLines_; }

  // Makes the lines of one batch durable. The first batch, which must hold the heading
  // (JournalText()), makes the file as SaveJournal does; later ones (JournalText(LinesOnly))
  // are added to its end. Throws JournalError: "cannot write the undo journal <file>: <why>".
  void Add(const JournalText& batch);
  // The same for several batches in order, made durable together (one sync for all).
  void Add(const std::vector<const JournalText*>& batches);

  // After the run, as KeepWrittenInJournal: writes the journal again with only the entry lines
  // whose flag in kept (one per line written, in order) is set, at once (a reader sees the old or
  // the new journal). Best effort: returns false, leaving the journal as it was, when it cannot.
  bool KeepOnly(const std::vector<bool>& kept) noexcept;
  // After the run, when every line stays: the remark counts them all, written in place (the
  // first batch left room for it) and made durable. Best effort as KeepOnly, which it falls back
  // to when the count cannot be written in place.
  bool CountAll() noexcept;

 private:
  std::string file_;
  std::unique_ptr<platform::SyncedAppender> appender_;
  bool begun_ = false;
  std::size_t lines_ = 0;
  std::size_t firstLines_ = 0;
  std::size_t countOffset_ = 0;  // where the remark's count begins in the file
};

}  // namespace stampwright
