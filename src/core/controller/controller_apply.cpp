// The controller's apply and undo: the steps of catalogue/apply_changes.h and
// catalogue/undo_apply.h with the controller's journal, settings and file system.
#include "core/catalogue/apply_journal.h"
#include "core/catalogue/undo_history.h"
#include "core/controller/list_controller.h"
#include "core/platform/file_places.h"

namespace stampwright {

ApplySnapshot ListController::TakeApplySnapshot() const {
  return stampwright::TakeApplySnapshot(catalogue_);
}

ApplyResult ListController::WriteApplySnapshot(const ApplySnapshot& snapshot,
                                               const ProgressCallback& progress) {
  // A history journal is used only when no JournalFile is set and a HistoryFolder is; with
  // neither, file stays empty and the snapshot is written without any journal.
  const bool history = JournalFile.empty() && !HistoryFolder.empty();
  const std::string file =
      history ? NewHistoryJournalPath(HistoryFolder, HistoryOrigin) : JournalFile;
  // Cleared first, so it stays empty when the journal throws, when there is no journal, or when
  // the history journal is not settled.
  LastJournal.clear();
  if (file.empty())
    return WriteApplySnapshotOnThreads(snapshot, settings_, fs_, WriteThreads, progress);
  // The journal is on disk before the first file is touched; if it cannot be written, this
  // throws and nothing is written.
  const RecordedJournal journal = RecordApplyJournal(snapshot, file, fs_, JournalTimes);
  ApplyResult result =
      WriteApplySnapshotOnThreads(snapshot, settings_, fs_, WriteThreads, progress);
  std::size_t written = 0;
  // Counts the journalled items whose write succeeded; an index past the result's items is
  // skipped.
  for (const std::size_t i : journal.snapshotIndex)
    if (i < result.items.size() && result.items[i].status == ApplyStatus::Written) ++written;
  // When SettleHistoryJournal returns false, the result goes back without KeepWrittenInJournal,
  // and LastJournal stays empty.
  if (history && !SettleHistoryJournal(HistoryFolder, file, written > 0)) return result;
  KeepWrittenInJournal(journal, result);
  LastJournal = file;
  return result;
}

std::string ListController::FinishApply(const ApplySnapshot& snapshot, const ApplyResult& result) {
  std::vector<FailedNode> failed;
  MergeApplyResult(catalogue_, snapshot, result, &failed);
  applyFailures_.clear();
  // Replaces the previous apply's marks with this apply's, keyed by node address; a node listed
  // twice keeps its first reason.
  for (FailedNode& f : failed) applyFailures_.emplace(f.node, std::move(f.reason));
  return ApplyReport(snapshot, result, settings_);
}

std::string ListController::ApplyChanges(const ProgressCallback& progress) {
  const ApplySnapshot snapshot = TakeApplySnapshot();
  const ApplyResult result = WriteApplySnapshot(snapshot, progress);
  return FinishApply(snapshot, result);
}

std::optional<HistoryItem> ListController::NextUndo() const {
  // With JournalFile set, the history folder is never consulted, even when the file describes
  // nothing.
  if (!JournalFile.empty()) return DescribeJournalFile(JournalFile);
  if (HistoryFolder.empty()) return std::nullopt;
  std::vector<HistoryItem> items = ListHistory(HistoryFolder);
  if (items.empty()) return std::nullopt;
  // Takes the first item ListHistory returns.
  return std::move(items.front());
}

UndoRun ListController::UndoJournalFile(const ProgressCallback& progress,
                                        const std::optional<HistoryItem>& chosen) {
  // A chosen item is used in place of whatever NextUndo would find now.
  const std::optional<HistoryItem> next = chosen ? chosen : NextUndo();
  if (!next) {
    // A journal file of its own that is there but no journal: say why.
    if (!JournalFile.empty() && platform::PathExists(JournalFile)) LoadJournal(JournalFile);
    throw JournalError("There is no apply to undo.");
  }
  UndoRun run = UndoJournal(LoadJournal(next->file), fs_, progress);
  run.journal = next->file;
  return run;
}

std::string ListController::FinishUndo(const UndoRun& run) {
  MergeUndoResult(catalogue_, run, settings_);
  std::string report = UndoReport(run, settings_);
  // A history journal leaves the history only after an undo that was not cancelled; a failure to
  // remove it is appended to the report rather than thrown.
  if (JournalFile.empty() && !run.journal.empty() && !run.result.cancelled) {
    std::string reason;
    if (!RemoveFromHistory(run.journal, reason))
      report += "\nThe journal " + run.journal + " stays in the history: " + reason;
  }
  return report;
}

std::string ListController::UndoLastApply(const ProgressCallback& progress) {
  return FinishUndo(UndoJournalFile(progress));
}

}  // namespace stampwright
