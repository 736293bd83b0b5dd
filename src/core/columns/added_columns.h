#pragma once

#include <string_view>
#include <vector>

#include "core/catalogue/column_kind.h"
#include "core/columns/column_layout.h"
#include "core/columns/config_document.h"

namespace stampwright {

// Columns the program has gained since configuration files were first written. A file that does
// not describe one loads as it always did, with the columns it describes; the column joins the
// list when the user shows it from the header, which appends its description to the document.
struct AddedColumn {
  ColumnKind kind;
  int width;
  std::string_view align;
};
inline constexpr AddedColumn kAddedColumns[] = {
    {ColumnKind::DateSource, 90, "left"},
};

// The added columns that no description of nodes names, in the order of kAddedColumns.
std::vector<ColumnKind> UndescribedAddedColumns(const ColumnList& nodes);

// Appends the description of an added column to nodes: its name, shown, at the rightmost
// display position, with its width and alignment, and returns the column as the window builds
// it. Throws std::invalid_argument for a kind that is not an added column or is described
// already.
ColumnDescription AppendAddedColumn(ColumnList nodes, ColumnKind kind);

}  // namespace stampwright
