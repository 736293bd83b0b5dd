/*
 * Finds which of the program's later-added columns a configuration list does not describe yet, and
 * appends a description for one of them. It returns that column as the window builds it. Both
 * steps match columns by their exact Name from ColumnNames, so a node whose Name differs counts as
 * not describing its column.
 */
#include "core/columns/added_columns.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace stampwright {

std::vector<ColumnKind> UndescribedAddedColumns(const ColumnList& nodes) {
  std::vector<std::string> names;
  // Names are read once, so each added column is a single search over them.
  for (std::size_t i = 0; i < nodes.Count(); ++i) names.push_back(nodes.Node(i).Name());
  std::vector<ColumnKind> missing;
  for (const AddedColumn& added : kAddedColumns) {
    const std::string_view name = ColumnNames[IndexOf(added.kind)];
    if (std::find(names.begin(), names.end(), name) == names.end()) missing.push_back(added.kind);
  }
  return missing;
}

ColumnDescription AppendAddedColumn(ColumnList nodes, ColumnKind kind) {
  const auto added = std::find_if(std::begin(kAddedColumns), std::end(kAddedColumns),
                                  [kind](const AddedColumn& a) { return a.kind == kind; });
  const std::string name(ColumnNames[IndexOf(kind)]);
  if (added == std::end(kAddedColumns))
    throw std::invalid_argument("the column \"" + name + "\" is not one that can be added");
  // Reusing the undescribed list means a node already named for this kind rejects it, so a second
  // call for the same kind throws instead of adding a duplicate node.
  const std::vector<ColumnKind> missing = UndescribedAddedColumns(nodes);
  if (std::find(missing.begin(), missing.end(), kind) == missing.end())
    throw std::invalid_argument("the column \"" + name + "\" is in the list already");

  // Taken before Add, the count is the new node's Index and display position: with five nodes the
  // new one gets Index 5, the rightmost.
  const int position = static_cast<int>(nodes.Count());
  // nodes is a copy, but it holds a pugixml handle into the shared tree, so Add changes the
  // caller's document.
  ColumnNode node = nodes.Add();
  node.SetName(name);
  node.SetVisible(true);
  node.SetIndex(position);
  node.SetDefaultExport(true);
  node.SetWidth(added->width);
  node.SetReadOnly(true);
  node.SetAlign(added->align);

  ColumnDescription column;
  column.caption = name;
  column.width = added->width;
  column.alignment = AlignmentOf(added->align);
  column.displayPosition = position;
  column.shown = true;
  column.kind = kind;
  return column;
}

}  // namespace stampwright
