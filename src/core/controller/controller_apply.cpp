// The controller's apply and undo: the steps of catalogue/apply_changes.h and
// catalogue/undo_apply.h with the controller's journal, settings and file system.
#include "core/catalogue/apply_journal.h"
#include "core/controller/list_controller.h"
#include "core/platform/file_places.h"

namespace stampwright {

ApplySnapshot ListController::TakeApplySnapshot() const {
  return stampwright::TakeApplySnapshot(catalogue_);
}

ApplyResult ListController::WriteApplySnapshot(const ApplySnapshot& snapshot,
                                               const ProgressCallback& progress) {
  if (JournalFile.empty())
    return WriteApplySnapshotOnThreads(snapshot, settings_, fs_, WriteThreads, progress);
  // The journal is on disk before the first file is touched; if it cannot be written, this
  // throws and nothing is written.
  const RecordedJournal journal = RecordApplyJournal(snapshot, JournalFile, fs_, JournalTimes);
  ApplyResult result =
      WriteApplySnapshotOnThreads(snapshot, settings_, fs_, WriteThreads, progress);
  KeepWrittenInJournal(journal, result);
  return result;
}

std::string ListController::FinishApply(const ApplySnapshot& snapshot, const ApplyResult& result) {
  MergeApplyResult(catalogue_, snapshot, result);
  return ApplyReport(snapshot, result, settings_);
}

std::string ListController::ApplyChanges(const ProgressCallback& progress) {
  const ApplySnapshot snapshot = TakeApplySnapshot();
  const ApplyResult result = WriteApplySnapshot(snapshot, progress);
  return FinishApply(snapshot, result);
}

UndoRun ListController::UndoJournalFile(const ProgressCallback& progress) {
  if (JournalFile.empty() || !platform::PathExists(JournalFile))
    throw JournalError("There is no apply to undo.");
  return UndoJournal(LoadJournal(JournalFile), fs_, progress);
}

std::string ListController::FinishUndo(const UndoRun& run) {
  MergeUndoResult(catalogue_, run, settings_);
  return UndoReport(run, settings_);
}

std::string ListController::UndoLastApply(const ProgressCallback& progress) {
  return FinishUndo(UndoJournalFile(progress));
}

}  // namespace stampwright
