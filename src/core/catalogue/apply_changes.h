#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/progress.h"
#include "core/catalogue/regional_settings.h"
#include "core/platform/file_system.h"

namespace stampwright {

// Applying the previews runs in three steps, so that the writing can leave the GUI thread:
//   1. TakeApplySnapshot (GUI thread): what every checked entry is to get, in walk order;
//   2. WriteApplySnapshot (any thread): writes it, touching no entry;
//   3. MergeApplyResult + ApplyReport (GUI thread): brings the entries up to date, builds the text.
// ListController::ApplyChanges does all three at once.

// One checked entry: where it is written and what with. Texts in the order Create, Access, Write.
// A kind whose preview equals its current time has nothing to write and holds two empty texts,
// so that a snapshot of a large list costs little.
struct ApplyItem {
  std::string path;
  std::array<std::string, 3> previews;
  std::array<std::string, 3> current;
  std::size_t walkIndex = 0;  // the entry's position in a walk over all entries
};

struct ApplySnapshot {
  std::vector<ApplyItem> items;  // walk order
};

enum class ApplyStatus : std::uint8_t { NotVisited, Written, Failed };

struct ApplyItemResult {
  ApplyStatus status = ApplyStatus::NotVisited;
  std::string reason;  // why it failed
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
// those must outlive it. One per thread.
class ApplyItemWriter {
 public:
  explicit ApplyItemWriter(const RegionalSettings& settings);
  ~ApplyItemWriter();
  ApplyItemWriter(const ApplyItemWriter&) = delete;
  ApplyItemWriter& operator=(const ApplyItemWriter&) = delete;

  ApplyItemResult Write(const ApplyItem& item, platform::FileSystem& fs);

 private:
  class Reader;
  std::unique_ptr<Reader> reader_;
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

// In one update: a written entry takes its previews as current times and PendingWrite false; a
// failed one gets PendingWrite true; others stay. An entry no longer at its place (the list changed
// meanwhile) is left alone.
void MergeApplyResult(Catalogue& catalogue, const ApplySnapshot& snapshot,
                      const ApplyResult& result);

// "total file: N; success changed file: M;success rate: R", then the failed paths with their
// reasons (at most kFailuresNamed, then "and K more"), then, after a cancel, how many checked
// entries were not visited. Lines are separated by "\n".
std::string ApplyReport(const ApplySnapshot& snapshot, const ApplyResult& result,
                        const RegionalSettings& settings);
inline constexpr std::size_t kFailuresNamed = 20;

// What ApplyReport tells, gathered item after item in walk order, for a run that never holds
// all its items at once.
class ApplyTally {
 public:
  // One item visited: counted, and named when it failed.
  void Add(std::string_view path, const ApplyItemResult& result);
  // A failed item, named in the report (the counts are the caller's).
  void AddFailure(std::string_view path, std::string_view reason);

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
};

// changed / total as a percentage with two decimals, rounded half away from zero, with the
// settings' decimal separator, and "%"; "100%" when total is 0.
std::string SuccessRateText(std::size_t changed, std::size_t total,
                            const RegionalSettings& settings);

}  // namespace stampwright
