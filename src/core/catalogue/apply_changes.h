#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/progress.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_kind.h"
#include "core/platform/file_instant.h"
#include "core/platform/file_system.h"
#include "core/platform/item_kind_finder.h"

namespace stampwright {

// Applying the previews runs in three steps, so that the writing can leave the GUI thread:
//   1. TakeApplySnapshot (GUI thread): what every checked entry is to get, in walk order;
//   2. WriteApplySnapshot (any thread): writes it, touching no entry;
//   3. MergeApplyResult + ApplyReport (GUI thread): brings the entries up to date, builds the text.
// ListController::ApplyChanges does all three at once.

// One checked entry: where it is written and what with, in the order Create, Access, Write: the
// preview's text and, when the preview stands for an exact instant, that instant, which is what
// is written; a preview without one is read from its text (local wall-clock time). A kind whose
// preview is its current time (FileEntry::PreviewDiffers) has nothing to write and holds two
// empty texts and no instant, so that a snapshot of a large list costs little. The current
// time's text is there only for a preview without an instant (an instant is always written).
struct ApplyItem {
  std::string path;
  std::array<std::string, 3> previews;
  std::array<std::string, 3> current;
  std::array<std::optional<FileInstant>, 3> instants;
  std::size_t walkIndex = 0;  // the entry's position in a walk over all entries

  // Whether kind k is to be written.
  bool Writes(std::size_t k) const { return instants[k].has_value() || previews[k] != current[k]; }
};

struct ApplySnapshot {
  std::vector<ApplyItem> items;  // walk order
};

enum class ApplyStatus : std::uint8_t { NotVisited, Written, Failed };

// A time the file system keeps rounded to its step instead of the one asked (an odd second on
// FAT): the instant it keeps and its text, made as the list shows times.
struct RoundedTime {
  TimeKind kind = TimeKind::Write;
  FileInstant instant;
  std::string text;
};

struct ApplyItemResult {
  ApplyStatus status = ApplyStatus::NotVisited;
  // Why it failed; for an item written with some time rounded, what the file system keeps
  // ("vfat keeps write times to 2 seconds"), else empty.
  std::string reason;
  std::vector<RoundedTime> rounded;  // written, rounded to the file system's step
};

struct ApplyResult {
  std::vector<ApplyItemResult> items;  // one per snapshot item, same order
  std::size_t visited = 0;             // the report's "total file"
  std::size_t written = 0;             // the report's "success changed file"
  bool cancelled = false;              // stopped before the last item
};

ApplySnapshot TakeApplySnapshot(const Catalogue& catalogue);

// Whether an apply writes any time of the item (some preview differs from its current time).
bool ChangesSomething(const ApplyItem& item);

// Writes one item with WriteFileTimes. A preview that cannot be read fails the item with the
// conversion message; nothing of it is written.
ApplyItemResult WriteApplyItem(const ApplyItem& item, const RegionalSettings& settings,
                               platform::FileSystem& fs);

// Writes items one after another on one thread, as WriteApplyItem does, reading a preview text
// that the item before had too only once. It keeps views of the texts of the items it wrote, so
// those must outlive it. kinds, when given, finds the file system of each item (one per thread;
// it must outlive the writer); else each item's file system is asked directly.
class ApplyItemWriter {
 public:
  explicit ApplyItemWriter(const RegionalSettings& settings,
                           platform::ItemKindFinder* kinds = nullptr);
  ~ApplyItemWriter();
  ApplyItemWriter(const ApplyItemWriter&) = delete;
  ApplyItemWriter& operator=(const ApplyItemWriter&) = delete;

  ApplyItemResult Write(const ApplyItem& item, platform::FileSystem& fs);

 private:
  class Reader;
  std::unique_ptr<Reader> reader_;
  platform::ItemKindFinder* kinds_;
};

// Writes the items in order. progress is told the number of items visited after each one and may
// cancel: the item being written is finished, the rest stay NotVisited.
ApplyResult WriteApplySnapshot(const ApplySnapshot& snapshot, const RegionalSettings& settings,
                               platform::FileSystem& fs, const ProgressCallback& progress = {});

// The same on `threads` threads at once (the calling one among them), for a file system that may
// be called from several threads (the real one). The results are the same as WriteApplySnapshot's
// and in the same order; progress is called on the calling thread only, with the number of items
// visited on all threads. A cancel stops every thread after the item it is writing, so the items
// not visited need not be the last ones. threads <= 1 is WriteApplySnapshot.
ApplyResult WriteApplySnapshotOnThreads(const ApplySnapshot& snapshot,
                                        const RegionalSettings& settings, platform::FileSystem& fs,
                                        unsigned threads, const ProgressCallback& progress = {});

// A failed entry of a merge and why it failed.
struct FailedNode {
  CatalogueNode* node;
  std::string reason;
};

// In one update: a written entry takes its previews (texts and instants) as current times (a time
// the file system rounded: the one it keeps) and PendingWrite false; a failed one gets
// PendingWrite true; others stay. An entry no longer at its place (the list changed meanwhile) is
// left alone. With failed, the failed entries found are added there in walk order.
void MergeApplyResult(Catalogue& catalogue, const ApplySnapshot& snapshot,
                      const ApplyResult& result, std::vector<FailedNode>* failed = nullptr);

// "total file: N; success changed file: M;success rate: R", then the failed paths with their
// reasons (at most kFailuresNamed, then "and K more"), then the written paths whose times the file
// system rounded to its step, with the times it keeps (as many at most, then "and K more kept
// rounded"), then, after a cancel, how many checked entries were not visited. Lines are
// separated by "\n".
std::string ApplyReport(const ApplySnapshot& snapshot, const ApplyResult& result,
                        const RegionalSettings& settings);
inline constexpr std::size_t kFailuresNamed = 20;

// Whether an item has a time to write: a preview that differs from its current time.
bool HasTimesToWrite(const ApplyItem& item);

// What became of the entries written: those that got times written and those whose previews all
// were their times already (the report's "success changed file" counts both).
struct ApplyOutcome {
  std::size_t timesWritten = 0;
  std::size_t alreadyAsWanted = 0;
};
ApplyOutcome CountApplyOutcome(const ApplySnapshot& snapshot, const ApplyResult& result);
// "times written to 3 entries; 1 entry already had those times"
std::string ApplyOutcomeLine(const ApplyOutcome& outcome);
// The window's report: ApplyReport with ApplyOutcomeLine as its second line.
std::string ApplyReportWithOutcome(const ApplySnapshot& snapshot, const ApplyResult& result,
                                   const RegionalSettings& settings);
// Every failed entry as "path: reason", in walk order (the report names only the first few).
std::vector<std::string> ApplyFailureLines(const ApplySnapshot& snapshot,
                                           const ApplyResult& result);

// What ApplyReport tells, gathered item after item in walk order, for a run that never holds
// all its items at once.
class ApplyTally {
 public:
  // One item visited: counted, and named when it failed or a time of it was kept rounded.
  void Add(std::string_view path, const ApplyItemResult& result);
  // A failed item, named in the report (the counts are the caller's).
  void AddFailure(std::string_view path, std::string_view reason);
  // An item written with times the file system keeps rounded, named in the report.
  void AddRounded(std::string_view path, const ApplyItemResult& result);

  std::size_t visited = 0;     // "total file"
  std::size_t written = 0;     // "success changed file"
  bool cancelled = false;      // the run stopped before its last checked entry
  std::size_t notVisited = 0;  // checked entries not visited after a cancel

  std::size_t Failed() const { return failed_; }
  // The report text, as ApplyReport makes it.
  std::string Report(const RegionalSettings& settings) const;

 private:
  std::size_t failed_ = 0;
  std::string failureLines_;  // the first kFailuresNamed, each after a "\n"
  std::size_t rounded_ = 0;
  std::string roundedLines_;  // the first kFailuresNamed, each after a "\n"
};

// changed / total as a percentage with two decimals, rounded half away from zero, with the
// settings' decimal separator, and "%"; "100%" when total is 0.
std::string SuccessRateText(std::size_t changed, std::size_t total,
                            const RegionalSettings& settings);

}  // namespace stampwright
