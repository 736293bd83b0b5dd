// The controller's change operations: the change flags, then the operation of changers/.
#include "core/catalogue/creation_time_reach.h"
#include "core/changers/copy_from_other_date.h"
#include "core/changers/copy_from_related_files.h"
#include "core/changers/piece_change.h"
#include "core/changers/simple_change.h"
#include "core/controller/list_controller.h"

namespace stampwright {
namespace {

// Makes the two copy-from column descriptions visible and gives every column's visibility.
std::vector<bool> ShowCopyFromColumns(ListController& controller) {
  const ColumnList descriptions = controller.ColumnStore().Root().nodes();
  // The copy-from columns sit at fixed positions 9 and 10, so at least eleven descriptions are
  // needed: with ten, Count() is 10 and this throws before anything is made visible.
  constexpr std::size_t kFirst = 9, kSecond = 10;
  if (descriptions.Count() <= kSecond) {
    throw ConfigValueError("the column configuration holds " +
                           std::to_string(descriptions.Count()) +
                           " column descriptions, so the copy-from columns (positions 9 and 10) "
                           "cannot be shown");
  }
  descriptions.Node(kFirst).SetVisible(true);
  descriptions.Node(kSecond).SetVisible(true);
  // Returns every description's visibility after the change, read back through
  // ApplyColumnVisibility.
  return controller.ApplyColumnVisibility();
}

}  // namespace

std::string ListController::SimpleChange(const PerKind<bool>& take,
                                         const PerKind<std::string>& texts) {
  PerKind<GivenTime> times;
  // Only the text of each GivenTime is filled; the other overload then handles both forms.
  for (const TimeKind kind : kTimeKinds) times[kind].text = texts[kind];
  return SimpleChange(take, times);
}

std::string ListController::SimpleChange(const PerKind<bool>& take,
                                         const PerKind<GivenTime>& times) {
  // RecordChangeFlags returns false when no kind takes part, so nothing changes and an empty note
  // comes back; otherwise the flags are recorded before the change runs.
  if (!RecordChangeFlags(take)) return {};
  return stampwright::SimpleChange(catalogue_, settings_, take, times);
}

std::string ListController::PieceChange(const PerKind<bool>& take,
                                        const PerKind<KindShift>& shifts) {
  // Without any kind taking part, no entry changes and no flags are recorded.
  if (!AnyKind(take)) return {};
  // Flags are recorded only once every amount and result was found good.
  std::string note = stampwright::PieceChange(catalogue_, settings_, take, shifts);
  RecordChangeFlags(take);
  return note;
}

void ListController::CopyFromOtherDate(const PerKind<bool>& take, const PerKind<TimeKind>& source) {
  if (!RecordChangeFlags(take)) return;
  stampwright::CopyFromOtherDate(catalogue_, take, source);
}

RelatedFilesResult ListController::CopyFromRelatedFiles(const PerKind<bool>& take,
                                                        const std::string& folder,
                                                        RelatedMatchRule rule) {
  // Checked before the search, so no folder is walked when no kind takes part.
  if (!AnyKind(take)) return {};
  return FinishCopyFromRelatedFiles(take, SearchRelatedFiles(folder, rule));
}

RelatedSearch ListController::SearchRelatedFiles(const std::string& folder, RelatedMatchRule rule,
                                                 const ProgressCallback& progress) {
  return stampwright::SearchRelatedFiles(catalogue_, folder, rule, progress);
}

RelatedFilesResult ListController::FinishCopyFromRelatedFiles(const PerKind<bool>& take,
                                                              RelatedSearch search) {
  // A cancelled search gives an empty result: no entry changes and the change flags stay as they
  // were.
  if (!AnyKind(take) || search.cancelled) return {};
  RelatedFilesResult result;
  result.namesFoundMoreThanOnce = search.namesFoundMoreThanOnce;
  result.entriesSharingAName = search.entriesSharingAName;
  result.searchNote = DescribeRelatedSearch(search);
  // The matches are moved out of the search, which is taken by value for this.
  result.matched = ApplyRelatedMatches(catalogue_, settings_, take, std::move(search.matches));
  // The flags are recorded once the matches are applied, whether or not anything matched.
  RecordChangeFlags(take);
  try {
    result.columnShown = ShowCopyFromColumns(*this);
  } catch (const ConfigValueError& e) {
    result.columnProblem = e.what();
  }
  return result;
}

CreationTimeReach ListController::CheckedCreationTimeReach() {
  return FindCreationTimeReach(catalogue_, fs_);
}

std::size_t ListController::KeepCreationTimesWhereNotSettable() {
  return stampwright::KeepCreationTimesWhereNotSettable(catalogue_, fs_);
}

std::vector<RelatedMatch> ListController::SearchRelatedFiles(const std::string& dir) {
  return stampwright::SearchRelatedFiles(catalogue_, dir);
}

CatalogueNode* ListController::FindCheckedEntryByName(std::string_view name) {
  return stampwright::FindCheckedEntryByName(catalogue_, name);
}

std::vector<bool> ListController::ApplyColumnVisibility() {
  const ColumnList descriptions = ColumnStore().Root().nodes();
  std::vector<bool> shown;
  shown.reserve(descriptions.Count());
  for (std::size_t i = 0; i < descriptions.Count(); ++i)
    shown.push_back(descriptions.Node(i).Visible());
  return shown;
}

}  // namespace stampwright
