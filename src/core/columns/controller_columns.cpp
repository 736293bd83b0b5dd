/*
 * Connects the controller's tree-view callbacks to the column configuration and to catalogue
 * sorting. A view column index is turned into a ColumnKind by reading the Name of the description
 * at that position in the store's nodes list. Cell texts, hints, icons and sort kinds therefore
 * follow the configuration's order. A header click updates the sort state through ApplyHeaderClick
 * and re-sorts the whole tree. Saving the layout writes it into the live document, then saves the
 * store.
 */
#include <exception>

#include "core/catalogue/calendar.h"
#include "core/catalogue/controller.h"
#include "core/columns/config_store.h"
#include "core/columns/sort_catalogue.h"
#include "core/platform/time_zone.h"

namespace stampwright {
namespace {

// The year now, which places one- and two-digit years of time texts.
int CurrentLocalYear() {
  // Read on every call, so VTCompareNodes asks the time zone once per comparison.
  platform::LocalTimeZone zone;
  return LocalDateTimeOf(zone.NowWallSeconds()).year;
}

ColumnKind SortKindOf(std::uint8_t sortKind) {
  // A stored byte of kColumnKindCount or more does not name a kind and sorts as FileName.
  return sortKind < kColumnKindCount ? static_cast<ColumnKind>(sortKind) : ColumnKind::FileName;
}

}  // namespace

// An assigned ColumnConfig takes the place of the program-wide store.
TConfig& TFACtrl::ConfigStore() { return ColumnConfig != nullptr ? *ColumnConfig : Config(); }

BuiltColumns TFACtrl::BuildColumns(const TXMLNodesType& nodes) const {
  return BuildColumnDescriptions(nodes);
}

std::string TFACtrl::CellText(ColumnKind kind, const TFileEntry* entry) const {
  return stampwright::CellText(kind, entry, settings_);
}

ColumnKind TFACtrl::ColumnKindAt(int column) {
  if (column < 0) throw ConfigValueError("there is no column " + std::to_string(column));
  // A position past the last description throws ConfigValueError from Node, just as a negative
  // column does above.
  return ColumnKindOf(ConfigStore().Root().nodes().Node(static_cast<std::size_t>(column)).Name());
}

std::string TFACtrl::VTGetText(const CatalogueNode& node, int column) {
  try {
    return CellText(ColumnKindAt(column), &node.entry);
  } catch (const std::exception&) {
    return {};
  }
}

std::string TFACtrl::VTGetHint(const CatalogueNode& node, int column) {
  return CellText(ColumnKindAt(column), &node.entry);
}

bool TFACtrl::ColumnShowsIcon(int column) { return ColumnKindAt(column) == ColumnKind::FileName; }

CellBackground TFACtrl::VTBeforeCellPaint(const CatalogueNode& node, int column) const {
  // Only a Changed value of exactly 1 marks the entry as changed.
  return CellBackgroundOf(node.checked, node.entry.Changed == 1, column, ChangeCreate, ChangeAccess,
                          ChangeWrite);
}

bool TFACtrl::VTHeaderClick(int column, MouseButton button) {
  HeaderSort sort{SortColumn, SortDirection};
  // A click with a button other than the left one leaves SortColumn, SortDirection and the tree as
  // they are.
  if (!ApplyHeaderClick(sort, column, button)) return false;
  SortColumn = sort.column;
  SortDirection = sort.order;
  // The kind is taken from the clicked column's description, so later comparisons keep working
  // however the columns are reordered.
  SortKind = static_cast<std::uint8_t>(ColumnKindAt(column));
  SortTree();
  return true;
}

int TFACtrl::VTCompareNodes(const CatalogueNode& node1, const CatalogueNode& node2) const {
  // The year is fetched anew for each comparison pair.
  return CompareEntries(node1.entry, node2.entry, SortKindOf(SortKind), SortDirection, settings_,
                        CurrentLocalYear());
}

void TFACtrl::SortTree() {
  SortCatalogue(tree_, SortKindOf(SortKind), SortDirection, settings_, CurrentLocalYear());
}

void TFACtrl::SaveColumnLayout(const std::vector<ColumnLayout>& columns) {
  TConfig& config = ConfigStore();
  // The layout goes into the live document first. When the store is protected, Save does nothing
  // and the change lives only in memory.
  WriteColumnLayout(config.Root().nodes(), columns);
  config.Save();
}

}  // namespace stampwright
