#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/catalogue/apply_changes.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/creation_time_reach.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_kind.h"
#include "core/catalogue/undo_apply.h"
#include "core/catalogue/undo_history.h"
#include "core/changers/content_date_search.h"
#include "core/changers/dates_from_contents.h"
#include "core/changers/piece_change.h"
#include "core/changers/related_files.h"
#include "core/changers/simple_change.h"
#include "core/columns/added_columns.h"
#include "core/columns/cell_text.h"
#include "core/columns/column_layout.h"
#include "core/columns/config_store.h"
#include "core/columns/header_click.h"
#include "core/platform/file_system.h"

namespace stampwright {

// What CopyFromRelatedFiles did.
struct RelatedFilesResult {
  std::size_t matched = 0;  // checked entries that got the times of a same-named item
  // What the search saw besides (RelatedSearch); told by DescribeRelatedSearch.
  std::size_t namesFoundMoreThanOnce = 0;
  std::size_t entriesSharingAName = 0;
  std::string searchNote;  // DescribeRelatedSearch: empty when there is nothing to tell
  // Whether each list column is shown, by position, as the column descriptions now say (the two
  // copy-from columns made visible); the window shows and hides its columns so. Empty when the
  // visibility could not be worked out: then columnProblem says why.
  std::vector<bool> columnShown;
  std::string columnProblem;
};

// The one list controller: the state kept between operations, and the operations on the
// catalogue that the commands of the program call. It holds no behaviour of its own: each
// operation calls the core function of its area (catalogue/, changers/, columns/) and keeps the
// state that lies between operations.
class ListController : private CatalogueObserver {
 public:
  ListController(Catalogue& catalogue, RegionalSettings settings,
                 platform::FileSystem& fs = platform::RealFileSystem());
  ~ListController() override;
  ListController(const ListController&) = delete;
  ListController& operator=(const ListController&) = delete;

  Catalogue& GetCatalogue() { return catalogue_; }
  const RegionalSettings& Settings() const { return settings_; }
  platform::FileSystem& FileSystem() { return fs_; }

  // Column kind of the column the list is sorted by; set by a header click.
  std::uint8_t SortKind = 0;
  // The kinds that took part in the last change operation in which any kind took part.
  PerKind<bool> ChangedKinds;

  // Records the take-part flags of a change operation: all three are replaced together, and only
  // when at least one kind takes part. Returns whether any kind takes part.
  bool RecordChangeFlags(const PerKind<bool>& take);

  // ---- Applying (catalogue/apply_changes.h) ----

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

  // Why the last apply failed an entry; nullptr for an entry it did not fail. The marks of an
  // apply stay until the next apply or the next change operation that changes anything; an entry
  // that leaves the list loses its mark.
  const std::string* ApplyFailureOf(const CatalogueNode& node) const;
  std::size_t ApplyFailureCount() const { return applyFailures_.size(); }

  // Where an apply records, before it writes anything, the times it is about to replace, for
  // undo (RecordApplyJournal): JournalFile when set; otherwise, with HistoryFolder set, a new
  // journal of the undo history there (catalogue/undo_history.h) named after HistoryOrigin,
  // which an apply that writes nothing removes again; neither: no journal. A journal that cannot
  // be written makes WriteApplySnapshot (and ApplyChanges) throw JournalError before any file is
  // touched.
  std::string JournalFile;
  std::string HistoryFolder;
  std::string HistoryOrigin = "window";
  // The journal the last apply left ("" when none).
  std::string LastJournal;
  // The exact times of the items as the caller read them moments before the apply (nullptr:
  // none). The journal takes an item's times from here instead of reading the item again; only
  // for a caller that applies straight after reading, such as the command line.
  const TimesAsRead* JournalTimes = nullptr;
  // The number of threads WriteApplySnapshot writes on (WriteApplySnapshotOnThreads). More than
  // one only with a file system that may be called from several threads, such as the real one.
  unsigned WriteThreads = 1;

  // ---- Undo (catalogue/undo_apply.h) ----

  // The apply the next undo sets back: the one of JournalFile when set, otherwise the newest of
  // the history; nullopt when there is none.
  std::optional<HistoryItem> NextUndo() const;
  // Sets back the times that the apply of NextUndo() recorded, brings the entries of the list
  // that name those files up to date and returns the report text. JournalFile stays; a journal
  // of the history leaves it once the undo has run to its end, so the next undo takes the apply
  // before. Throws JournalError when there is nothing to undo or the journal cannot be read.
  std::string UndoLastApply(const ProgressCallback& progress = {});
  // The same in steps, for a worker thread: UndoJournalFile on the worker (only the journal
  // settings and FileSystem() are used there), FinishUndo on the GUI thread. chosen: the apply
  // NextUndo() named when the user was asked, so that an apply made meanwhile elsewhere is not
  // the one undone.
  UndoRun UndoJournalFile(const ProgressCallback& progress = {},
                          const std::optional<HistoryItem>& chosen = std::nullopt);
  std::string FinishUndo(const UndoRun& run);

  // ---- Change operations (changers/) ----
  // Each takes one take-part flag per time kind. When no kind takes part it does nothing at all,
  // the change flags included. Otherwise it records the flags (RecordChangeFlags) and changes the
  // checked entries, in walk order, inside one update bracket. Unchecked entries are never
  // touched; checked entries below unchecked folders are.

  // Fixed times (SimpleChange, changers/simple_change.h): local wall-clock time texts, as made by
  // SimpleChangeRowText (changers/simple_change_row.h), or times given with their instants.
  // Returns what to tell the user about a local time that occurs twice (the first occurrence is
  // taken) or never; empty when nothing.
  std::string SimpleChange(const PerKind<bool>& take, const PerKind<std::string>& texts);
  std::string SimpleChange(const PerKind<bool>& take, const PerKind<GivenTime>& times);

  // Shifts (PieceChange, changers/piece_change.h). Errors leave entries and flags as they were.
  // Returns what to tell the user about results moved past a skipped local hour; empty when
  // nothing.
  std::string PieceChange(const PerKind<bool>& take, const PerKind<KindShift>& shifts);

  // Copies among an entry's own current times (CopyFromOtherDate,
  // changers/copy_from_other_date.h): each kind taking part from its source kind.
  void CopyFromOtherDate(const PerKind<bool>& take, const PerKind<TimeKind>& source);

  // Copies from same-named items in another folder tree (CopyFromRelatedFiles,
  // changers/copy_from_related_files.h). Then the column descriptions at positions 9 and 10 of
  // the configuration store (ColumnStore(): the copy-from columns of the default configuration)
  // are set visible, also when nothing matched, and the result tells how every list column is
  // now to be shown (ApplyColumnVisibility). A configuration with fewer than eleven descriptions,
  // or a Visible that cannot be read, does not undo the copy: the result names the problem
  // instead. Throws std::invalid_argument for an empty folder, before anything changes.
  RelatedFilesResult CopyFromRelatedFiles(const PerKind<bool>& take, const std::string& folder,
                                          RelatedMatchRule rule = RelatedMatchRule::Name);
  // The same in steps, for a worker thread: the search on the worker (it only reads the
  // catalogue, which must not change meanwhile), the rest on the GUI thread. A cancelled search
  // changes nothing.
  RelatedSearch SearchRelatedFiles(const std::string& folder, RelatedMatchRule rule,
                                   const ProgressCallback& progress = {});
  RelatedFilesResult FinishCopyFromRelatedFiles(const PerKind<bool>& take, RelatedSearch search);
  // Which checked entries can take a creation time (catalogue/creation_time_reach.h): the change
  // dialogs start File Create Time checked when one can, and say on which file systems.
  CreationTimeReach CheckedCreationTimeReach();
  // Sets the creation-time preview of every checked entry whose file system cannot set creation
  // times back to its current time, so that each entry is given only the kinds its file system
  // takes; returns how many went back.
  std::size_t KeepCreationTimesWhereNotSettable();

  // Times from what the files say (changers/dates_from_contents.h): each checked entry gets, for
  // the kinds taking part, the first time its sources state in the order of the options (a
  // photo's date taken, a video's recording date, a date in its name); entries without one keep
  // their previews and are listed in the result. Nothing changes when no kind takes part (the
  // files are then not read either) or when progress cancels.
  DatesFromContentsResult DatesFromContents(const PerKind<bool>& take,
                                            const ContentDateOptions& options,
                                            const ProgressCallback& progress = {});
  // The same in steps, for a worker thread: the snapshot on the GUI thread, the search on the
  // worker (it touches no entry; it reads on ReadThreads threads), the finish on the GUI thread,
  // which also records the change flags unless the search was cancelled.
  ContentDateSnapshot TakeContentDateSnapshot() const;
  ContentDateSearch SearchContentDates(const ContentDateSnapshot& snapshot,
                                       const ContentDateOptions& options,
                                       const ProgressCallback& progress = {}) const;
  DatesFromContentsResult FinishDatesFromContents(const PerKind<bool>& take,
                                                  const ContentDateSnapshot& snapshot,
                                                  const ContentDateSearch& search);
  // The number of threads SearchContentDates reads files on; 0: one per processor, at least two
  // (reading waits for the disk as much as for the processor).
  unsigned ReadThreads = 0;

  // The search and the name lookup of CopyFromRelatedFiles on their own.
  std::vector<RelatedMatch> SearchRelatedFiles(const std::string& dir);
  CatalogueNode* FindCheckedEntryByName(std::string_view name);
  // Whether each list column is shown, by position: the Visible of every column description of
  // the configuration store in order. Throws ConfigValueError for a Visible that cannot be read.
  std::vector<bool> ApplyColumnVisibility();

  // ---- Columns, cells and sorting (columns/) ----
  // Implemented in controller_columns.cpp. A column is a column index of the list: the
  // position of its description in the configuration's nodes list, not its display position.

  // The store the column operations read; Config() when none is given (tests give their own).
  ConfigStore* ColumnConfig = nullptr;
  ConfigStore& ColumnStore();

  // The header's sort column (-1 before the first sort click) and direction.
  int SortColumn = -1;
  SortOrder SortDirection = SortOrder::Ascending;

  // The columns the program has gained that the configuration does not describe yet
  // (columns/added_columns.h), which the window offers to show; and the showing of one, which
  // appends its description to the configuration store and returns the new list column (the
  // last). Throws std::invalid_argument for a kind that cannot be added.
  std::vector<ColumnKind> ColumnsToAdd();
  ColumnDescription AddColumn(ColumnKind kind);

  // The list's columns from the configuration's nodes list (see BuildColumnDescriptions); a
  // description that cannot be read is reported in the result's error.
  BuiltColumns BuildColumns(const ColumnList& nodes) const;
  // The text of a cell of a column of the kind (formatted size, percentage), with the settings.
  std::string CellText(ColumnKind kind, const FileEntry* entry) const;
  // The kind of a column, by its description's Name. Throws ConfigValueError when the column has
  // no description.
  ColumnKind ColumnKindAt(int column);
  // The text of a cell of a list column; an empty text when it cannot be found (no description,
  // say).
  std::string CellText(const CatalogueNode& node, int column);
  // The hint of a cell: its text; errors are thrown.
  std::string CellHint(const CatalogueNode& node, int column);
  // Whether the cells of a column show the entry's icon: only kind-0 columns do ("File Name" and
  // names not in ColumnNames). Throws when the column has no description.
  bool ColumnShowsIcon(int column);
  // The background of a cell (before the window paints the content over it).
  CellBackground CellBackgroundAt(const CatalogueNode& node, int column) const;

  // A header click: with the left button the sort column and direction change (ApplyHeaderClick),
  // SortKind becomes the clicked column's kind and the catalogue is sorted; returns true. Other
  // buttons change nothing and return false. When the column has no description the error is
  // thrown after the sort column and direction have changed, and nothing is sorted.
  bool HeaderClicked(int column, MouseButton button);
  // The list's comparison of two entries by SortKind and SortDirection (negative: node1 first
  // when ascending). Reads the texts on every call; SortTree reads each entry once.
  int CompareEntries(const CatalogueNode& node1, const CatalogueNode& node2) const;
  // Sorts every level of the catalogue by SortKind and SortDirection (also before any header
  // click: then by file name, ascending), folders first.
  void SortTree();

  // Writes the list's column layout, column i into description i (Width, Visible, Index), and
  // saves the store. Called by the window before the controller goes, with every column, shown
  // or hidden, in index order. Errors (a column without description, a failed save) are thrown;
  // a missing description leaves the file unsaved.
  void SaveColumnLayout(const std::vector<ColumnLayout>& columns);

 private:
  void CatalogueChanged(const CatalogueChange& change) override;

  Catalogue& catalogue_;
  RegionalSettings settings_;
  platform::FileSystem& fs_;
  std::unordered_map<const CatalogueNode*, std::string> applyFailures_;
};

}  // namespace stampwright
