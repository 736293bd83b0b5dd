#pragma once

#include <cstdint>
#include <string>

#include "core/catalogue/apply_changes.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/platform/file_system.h"

namespace stampwright {

// The one list controller: the state kept between operations, and the operations on the
// catalogue that the commands of the program call. The operations of each area live in source
// files of their own (catalogue/, changers/, columns/).
class TFACtrl {
 public:
  TFACtrl(Catalogue& tree, RegionalSettings settings,
          platform::FileSystem& fs = platform::RealFileSystem());
  ~TFACtrl();
  TFACtrl(const TFACtrl&) = delete;
  TFACtrl& operator=(const TFACtrl&) = delete;

  Catalogue& Tree() { return tree_; }
  const RegionalSettings& Settings() const { return settings_; }
  platform::FileSystem& FileSystem() { return fs_; }

  // Column kind of the column the list is sorted by; set by a header click.
  std::uint8_t SortKind = 0;
  // The kinds that took part in the last change operation in which any kind took part.
  bool ChangeCreate = false;
  bool ChangeAccess = false;
  bool ChangeWrite = false;

  // Records the take-part flags of a change operation: all three are replaced together, and only
  // when at least one kind takes part. Returns whether any kind takes part.
  bool RecordChangeFlags(bool takeCreate, bool takeAccess, bool takeWrite);

  // ---- Applying (catalogue/apply_changes.cpp) ----

  // Writes the previews of every checked entry, brings the entries up to date and returns the
  // report text. progress (see WriteApplySnapshot) may cancel.
  std::string ApplyChanges(const ProgressCallback& progress = {});
  // The same in steps, for a worker thread: take the snapshot on the GUI thread, write it on the
  // worker (only Settings() and FileSystem() are used there), finish on the GUI thread with the
  // merge and the report text.
  ApplySnapshot TakeApplySnapshot() const;
  ApplyResult WriteApplySnapshot(const ApplySnapshot& snapshot,
                                 const ProgressCallback& progress = {});
  std::string FinishApply(const ApplySnapshot& snapshot, const ApplyResult& result);

  // ---- Change operations (changers/) ----

  // ---- Columns, cells and sorting (columns/) ----

 private:
  Catalogue& tree_;
  RegionalSettings settings_;
  platform::FileSystem& fs_;
};

}  // namespace stampwright
