// The controller's column, cell and sorting operations over columns/.
#include <exception>

#include "core/catalogue/calendar.h"
#include "core/catalogue/current_year.h"
#include "core/columns/config_store.h"
#include "core/columns/sort_catalogue.h"
#include "core/controller/list_controller.h"
#include "core/platform/time_zone.h"

namespace stampwright {
namespace {

ColumnKind SortKindOf(std::uint8_t sortKind) {
  // SortKind is a raw byte; a value at or past kColumnKindCount falls back to FileName, which is
  // also what the initial SortKind of 0 means.
  return sortKind < kColumnKindCount ? static_cast<ColumnKind>(sortKind) : ColumnKind::FileName;
}

}  // namespace

ConfigStore& ListController::ColumnStore() {
  return ColumnConfig != nullptr ? *ColumnConfig : Config();
}

std::vector<ColumnKind> ListController::ColumnsToAdd() {
  return UndescribedAddedColumns(ColumnStore().Root().nodes());
}

ColumnDescription ListController::AddColumn(ColumnKind kind) {
  return AppendAddedColumn(ColumnStore().Root().nodes(), kind);
}

BuiltColumns ListController::BuildColumns(const ColumnList& nodes) const {
  return BuildColumnDescriptions(nodes);
}

std::string ListController::CellText(ColumnKind kind, const FileEntry* entry) const {
  return stampwright::CellText(kind, entry, settings_);
}

ColumnKind ListController::ColumnKindAt(int column) {
  // Only negative columns are rejected here; a column past the last description is left to Node().
  if (column < 0) throw ConfigValueError("there is no column " + std::to_string(column));
  return ColumnKindOf(ColumnStore().Root().nodes().Node(static_cast<std::size_t>(column)).Name());
}

std::string ListController::CellText(const CatalogueNode& node, int column) {
  try {
    return CellText(ColumnKindAt(column), &node.entry);
  } catch (const std::exception&) {
    return {};
  }
}

std::string ListController::CellHint(const CatalogueNode& node, int column) {
  return CellText(ColumnKindAt(column), &node.entry);
}

bool ListController::ColumnShowsIcon(int column) {
  return ColumnKindAt(column) == ColumnKind::FileName;
}

CellBackground ListController::CellBackgroundAt(const CatalogueNode& node, int column) const {
  return CellBackgroundOf(node.checked, node.entry.PendingWrite, column, ChangedKinds);
}

bool ListController::HeaderClicked(int column, MouseButton button) {
  HeaderSort sort{SortColumn, SortDirection};
  if (!ApplyHeaderClick(sort, column, button)) return false;
  // These are assigned before ColumnKindAt, which may throw, so a click on an undescribed column
  // still changes the header's sort state but sorts nothing.
  SortColumn = sort.column;
  SortDirection = sort.order;
  // Kept as the kind's number; SortKindOf turns it back into a kind when comparing.
  SortKind = static_cast<std::uint8_t>(ColumnKindAt(column));
  SortTree();
  return true;
}

int ListController::CompareEntries(const CatalogueNode& node1, const CatalogueNode& node2) const {
  // The current local year is read on each call, to place one- and two-digit years in time texts.
  return stampwright::CompareEntries(node1.entry, node2.entry, SortKindOf(SortKind), SortDirection,
                                     settings_, CurrentLocalYear());
}

void ListController::SortTree() {
  // Same kind, order and year rule as CompareEntries, but each entry is read once.
  SortCatalogue(catalogue_, SortKindOf(SortKind), SortDirection, settings_, CurrentLocalYear());
}

void ListController::SaveColumnLayout(const std::vector<ColumnLayout>& columns) {
  ConfigStore& config = ColumnStore();
  WriteColumnLayout(config.Root().nodes(), columns);
  // Reached only when WriteColumnLayout returned without throwing.
  config.Save();
}

}  // namespace stampwright
