#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/columns/cell_text.h"
#include "core/columns/column_layout.h"
#include "core/columns/config_store.h"
#include "core/columns/header_click.h"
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

  // ---- Change operations (changers/) ----

  // ---- Columns, cells and sorting (columns/) ----
  // Implemented in columns/controller_columns.cpp. A column is a column index of the list: the
  // position of its description in the configuration's nodes list, not its display position.

  // The store the column handlers read; Config() when none is given (tests give their own).
  TConfig* ColumnConfig = nullptr;
  TConfig& ConfigStore();

  // The header's sort column (-1 before the first sort click) and direction.
  int SortColumn = -1;
  SortOrder SortDirection = SortOrder::Ascending;

  // The list's columns from the configuration's nodes list (see BuildColumnDescriptions); a
  // description that cannot be read is reported in the result's error.
  BuiltColumns BuildColumns(const TXMLNodesType& nodes) const;
  // The text of a cell of a column of the kind (formatted size, percentage), with the settings.
  std::string CellText(ColumnKind kind, const TFileEntry* entry) const;
  // The kind of a column, by its description's Name. Throws ConfigValueError when the column has
  // no description.
  ColumnKind ColumnKindAt(int column);
  // The text of a cell; an empty text when it cannot be found (no description, say).
  std::string VTGetText(const CatalogueNode& node, int column);
  // The hint of a cell: its text; errors are thrown.
  std::string VTGetHint(const CatalogueNode& node, int column);
  // Whether the cells of a column show the entry's icon: only kind-0 columns do ("File Name" and
  // names not in ColumnNames). Throws when the column has no description.
  bool ColumnShowsIcon(int column);
  // The background of a cell (before the window paints the content over it).
  CellBackground VTBeforeCellPaint(const CatalogueNode& node, int column) const;

  // A header click: with the left button the sort column and direction change (ApplyHeaderClick),
  // SortKind becomes the clicked column's kind and the catalogue is sorted; returns true. Other
  // buttons change nothing and return false. When the column has no description the error is
  // thrown after the sort column and direction have changed, and nothing is sorted.
  bool VTHeaderClick(int column, MouseButton button);
  // The list's comparison of two entries by SortKind and SortDirection (negative: node1 first
  // when ascending). Reads the texts on every call; SortTree reads each entry once.
  int VTCompareNodes(const CatalogueNode& node1, const CatalogueNode& node2) const;
  // Sorts every level of the catalogue by SortKind and SortDirection (also before any header
  // click: then by file name, ascending), folders first.
  void SortTree();

  // Writes the list's column layout, column i into description i (Width, Visible, Index), and
  // saves the store. Called by the window before the controller goes, with every column, shown
  // or hidden, in index order. Errors (a column without description, a failed save) are thrown;
  // a missing description leaves the file unsaved.
  void SaveColumnLayout(const std::vector<ColumnLayout>& columns);

 private:
  Catalogue& tree_;
  RegionalSettings settings_;
  platform::FileSystem& fs_;
};

}  // namespace stampwright
