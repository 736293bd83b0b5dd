/*
 * Presents the catalogue tree to Qt views as a QAbstractItemModel whose indexes carry their
 * CatalogueNode pointer, so index, parent and rowCount read the node's row, parent and children
 * directly. Texts, shades and failures come from the CellSource; the model keeps the columns,
 * check-state edits and the count of top-level rows the views know of. As a catalogue observer it
 * turns each change into a reset, an insertion of appended rows, a layout change or data changes;
 * RemoveNodes and PrepareReorder tell the views themselves, and the callback recognises those
 * cases through removing_ and reorderAnnounced_.
 */
#include "gui/app/catalogue_model.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include "core/catalogue/selected_entries.h"

namespace stampwright::gui {

// List, and any value the switch does not name, paints as None.
CellShade ShadeOf(CellBackground background) {
  switch (background) {
    case CellBackground::CheckedRow:
      return CellShade::Checked;
    case CellBackground::PendingPreview:
      return CellShade::Pending;
    case CellBackground::List:
      break;
  }
  return CellShade::None;
}

CatalogueModel::CatalogueModel(Catalogue& catalogue, const CellSource& cells, QObject* parent)
    : QAbstractItemModel(parent),
      catalogue_(catalogue),
      cells_(cells),
      topRows_(static_cast<int>(catalogue.TopLevel().size())) {
  // The destructor unregisters again, so the catalogue must outlive the model.
  catalogue_.AddObserver(this);
}

CatalogueModel::~CatalogueModel() { catalogue_.RemoveObserver(this); }

void CatalogueModel::SetColumns(std::vector<ModelColumn> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

void CatalogueModel::AppendColumn(ModelColumn column) {
  const int at = static_cast<int>(columns_.size());
  beginInsertColumns(QModelIndex(), at, at);
  columns_.push_back(std::move(column));
  endInsertColumns();
}

void CatalogueModel::SetCheckedRowColour(const QColor& colour) {
  if (colour == checkedRow_) return;
  checkedRow_ = colour;
  // Nothing is emitted without rows or columns, since no valid index range exists then.
  if (topRows_ > 0 && columnCount() > 0) EmitDataChangedBelow({}, catalogue_.TopLevel());
}

CatalogueNode* CatalogueModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<CatalogueNode*>(index.internalPointer()) : nullptr;
}

QModelIndex CatalogueModel::IndexOf(const CatalogueNode& node, int column) const {
  return createIndex(static_cast<int>(node.Row()), column, const_cast<CatalogueNode*>(&node));
}

QModelIndex CatalogueModel::index(int row, int column, const QModelIndex& parent) const {
  // Rows beyond topRows_ give an invalid index even if the catalogue already holds more, until the
  // views have been told of them.
  if (row < 0 || column < 0 || column >= columnCount()) return {};
  if (!parent.isValid()) {
    if (row >= topRows_) return {};
    return createIndex(row, column, catalogue_.TopLevel()[static_cast<std::size_t>(row)].get());
  }
  const CatalogueNode* p = NodeOf(parent);
  if (static_cast<std::size_t>(row) >= p->Children().size()) return {};
  return createIndex(row, column, p->Children()[static_cast<std::size_t>(row)].get());
}

QModelIndex CatalogueModel::parent(const QModelIndex& child) const {
  const CatalogueNode* node = NodeOf(child);
  // Top-level nodes have no parent node, so their parent is the invalid root; other parents are
  // always given in column 0.
  if (node == nullptr || node->Parent() == nullptr) return {};
  return IndexOf(*node->Parent(), 0);
}

int CatalogueModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return topRows_;
  // Only column 0 carries children, as Qt tree views expect.
  if (parent.column() != 0) return 0;
  return static_cast<int>(NodeOf(parent)->Children().size());
}

int CatalogueModel::columnCount(const QModelIndex&) const {
  return static_cast<int>(columns_.size());
}

bool CatalogueModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant CatalogueModel::data(const QModelIndex& index, int role) const {
  const CatalogueNode* node = NodeOf(index);
  if (node == nullptr) return {};
  const ModelColumn& column = columns_[static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::ToolTipRole:
      // A row the last apply could not write tells why; any other cell's hint is its own text.
      if (const std::string* failure = cells_.Failure(*node))
        return QStringLiteral("Not written: ") + QString::fromStdString(*failure);
      [[fallthrough]];
    case Qt::DisplayRole:
      try {
        const std::string text = cells_.Text(column.kind, node->entry);
        // An empty text gives no tooltip at all rather than an empty one.
        if (role == Qt::ToolTipRole && text.empty()) return {};
        return QString::fromStdString(text);
      } catch (...) {
        return {};  // a cell that cannot be written stays empty, without a message
      }
    case Qt::DecorationRole:
      if (column.kind != ColumnKind::FileName) return {};
      if (cells_.Failure(*node) != nullptr)
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
      return icons_.For(node->entry);
    case Qt::CheckStateRole:
      if (index.column() != 0) return {};
      return node->checked ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(column.align | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      CellShade shade = CellShade::None;
      // A shade that throws paints as None.
      try {
        shade = cells_.Shade(*node, index.column());
      } catch (...) {
      }
      // Only pending cells change their text colour, to the one that goes with the highlight
      // background.
      if (role == Qt::ForegroundRole)
        return shade == CellShade::Pending
                   ? QVariant(QApplication::palette().color(QPalette::HighlightedText))
                   : QVariant();
      if (shade == CellShade::Checked) return CheckedRowColour();
      if (shade == CellShade::Pending) return QApplication::palette().color(QPalette::Highlight);
      return {};
    }
    default:
      return {};
  }
}

bool CatalogueModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  CatalogueNode* node = NodeOf(index);
  if (node == nullptr || role != Qt::CheckStateRole || index.column() != 0) return false;
  // A partially checked state counts as unchecked.
  node->checked = value.value<Qt::CheckState>() == Qt::Checked;
  // The row's background follows its check state, so the whole row changes.
  emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
  return true;
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const ModelColumn& column = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return column.caption;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(column.align | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags CatalogueModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

void CatalogueModel::RemoveNodes(const std::vector<CatalogueNode*>& nodes) {
  // Nested nodes are dropped: removing an ancestor takes them along, and a separate
  // beginRemoveRows for them would name a row no longer there.
  const std::vector<CatalogueNode*> outermost = OutermostNodes(catalogue_, nodes);
  if (outermost.empty()) return;
  // The catalogue's observers hear of it once, at the end of the bracket, while the views have
  // been told row by row already.
  removing_ = true;
  {
    UpdateBracket bracket(catalogue_);
    // From the last to the first, so that the rows still to go keep their numbers.
    for (auto it = outermost.rbegin(); it != outermost.rend(); ++it) {
      CatalogueNode& node = **it;
      const QModelIndex parent =
          node.Parent() != nullptr ? IndexOf(*node.Parent(), 0) : QModelIndex();
      const int row = static_cast<int>(node.Row());
      beginRemoveRows(parent, row, row);
      catalogue_.Remove(node);
      // Only top-level rows are counted; child counts are read live from each node.
      if (!parent.isValid()) --topRows_;
      endRemoveRows();
    }
  }
  removing_ = false;
}

void CatalogueModel::CatalogueChanged(const CatalogueChange& change) {
  if (change.removed && !removing_) {
    // Entries went without the views being told: start them afresh.
    beginResetModel();
    const QModelIndexList stale = persistentIndexList();
    changePersistentIndexList(stale, QModelIndexList(stale.size()));
    // topRows_ is set inside the reset, so the views read the new count only after endResetModel.
    topRows_ = static_cast<int>(catalogue_.TopLevel().size());
    endResetModel();
    return;
  }
  const int nowTop = static_cast<int>(catalogue_.TopLevel().size());
  if (change.reset) {
    beginResetModel();
    // The nodes behind the old indexes are gone: no persistent index may keep pointing at them.
    const QModelIndexList stale = persistentIndexList();
    changePersistentIndexList(stale, QModelIndexList(stale.size()));
    topRows_ = nowTop;
    endResetModel();
    return;
  }
  // Appended rows are announced as one range from the old count: 10 rows known and 13 now gives
  // rows 10 to 12.
  if (change.appendedCount > 0) {
    const int from = topRows_;
    beginInsertRows({}, from, nowTop - 1);
    topRows_ = nowTop;
    endInsertRows();
  }
  if (change.reordered) {
    // reorderAnnounced_ means layoutAboutToBeChanged has already gone out, so only layoutChanged
    // is missing.
    if (reorderAnnounced_) {
      FinishReorder();
    } else {
      // Sorted without warning: the old rows are gone, so start the views afresh.
      beginResetModel();
      endResetModel();
    }
  }
  // Checked after inserts and reorders, so the range covers the rows the views now know.
  if (change.dataChanged && topRows_ > 0 && columnCount() > 0) {
    EmitDataChangedBelow({}, catalogue_.TopLevel());
  }
}

void CatalogueModel::PrepareReorder() {
  // Repeated calls announce once, keeping layoutAboutToBeChanged and layoutChanged paired.
  if (reorderAnnounced_) return;
  reorderAnnounced_ = true;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CatalogueModel::FinishReorder() {
  // Without a pending announcement there is nothing to finish, so ReorderScope's destructor does
  // nothing after the sort's notification has already finished it.
  if (!reorderAnnounced_) return;
  reorderAnnounced_ = false;
  // The nodes stay where they are in memory, only their rows changed: move every persistent
  // index to its node's new row.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  // Each persistent index is rebuilt from its node and column; the node's Row() now gives its
  // sorted position.
  for (const QModelIndex& i : before) after.push_back(IndexOf(*NodeOf(i), i.column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CatalogueModel::EmitDataChangedBelow(const QModelIndex& parent, const NodeList& rows) {
  if (rows.empty()) return;
  // One notification per level the views can show: the top level and expanded folders.
  const int last = static_cast<int>(rows.size()) - 1;
  // One range per level, from the first row's first column to the last row's last column.
  emit dataChanged(index(0, 0, parent), index(last, columnCount() - 1, parent));
  for (const auto& node : rows) {
    // A collapsed folder's rows get no notification.
    if (node->expanded && !node->Children().empty())
      EmitDataChangedBelow(IndexOf(*node, 0), node->Children());
  }
}

}  // namespace stampwright::gui
