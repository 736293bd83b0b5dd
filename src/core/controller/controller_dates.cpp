// The controller's "From File Date": the steps of changers/dates_from_contents.h with the
// controller's settings, threads and change flags.
#include <algorithm>
#include <thread>

#include "core/controller/list_controller.h"

namespace stampwright {

ContentDateSnapshot ListController::TakeContentDateSnapshot() const {
  return stampwright::TakeContentDateSnapshot(catalogue_);
}

ContentDateSearch ListController::SearchContentDates(const ContentDateSnapshot& snapshot,
                                                     const ContentDateOptions& options,
                                                     const ProgressCallback& progress) const {
  const unsigned threads =
      ReadThreads != 0 ? ReadThreads : std::max(2u, std::thread::hardware_concurrency());
  return FindContentDates(snapshot.items, options, threads, progress);
}

DatesFromContentsResult ListController::FinishDatesFromContents(const PerKind<bool>& take,
                                                                const ContentDateSnapshot& snapshot,
                                                                const ContentDateSearch& search) {
  // No kind taking part gives an empty result without merging anything.
  if (!AnyKind(take)) return {};
  DatesFromContentsResult result = MergeContentDates(catalogue_, settings_, take, snapshot, search);
  // After a cancelled search the change flags are left as they were.
  if (!result.cancelled) RecordChangeFlags(take);
  return result;
}

DatesFromContentsResult ListController::DatesFromContents(const PerKind<bool>& take,
                                                          const ContentDateOptions& options,
                                                          const ProgressCallback& progress) {
  // Returning here skips both the snapshot and the search, so no file is opened.
  if (!AnyKind(take)) return {};
  const ContentDateSnapshot snapshot = TakeContentDateSnapshot();
  // All three steps run on the calling thread.
  return FinishDatesFromContents(take, snapshot, SearchContentDates(snapshot, options, progress));
}

}  // namespace stampwright
