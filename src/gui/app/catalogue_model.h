#pragma once

#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QColor>

#include "core/catalogue/catalogue.h"
#include "core/columns/cell_text.h"
#include "gui/app/entry_icons.h"

namespace stampwright::gui {

// How a cell's background is painted.
enum class CellShade { None, Checked, Pending };

// The shade that paints the core's background of a cell.
CellShade ShadeOf(CellBackground background);

// What the model asks about cells; every answer comes from the core.
class CellSource {
 public:
  virtual ~CellSource() = default;
  virtual std::string Text(ColumnKind kind, const FileEntry& entry) const = 0;
  virtual CellShade Shade(const CatalogueNode& node, int column) const = 0;
  // Why the last apply could not write the entry; nullptr when it did not fail.
  virtual const std::string* Failure(const CatalogueNode& /*node*/) const { return nullptr; }
};

// One column of the list as the model sees it.
struct ModelColumn {
  QString caption;
  ColumnKind kind = ColumnKind::FileName;
  Qt::Alignment align = Qt::AlignLeft;
};

// The list's rows over the catalogue tree. An index carries its node; a node knows its row and
// parent, so every lookup takes constant time and nothing walks the tree while painting. The
// model hears of changes once per outermost update bracket: a reset, one insert of the appended
// top-level rows, a layout change for a sort, a data change for new texts or marks.
class CatalogueModel : public QAbstractItemModel, private CatalogueObserver {
  Q_OBJECT

 public:
  CatalogueModel(Catalogue& catalogue, const CellSource& cells, QObject* parent = nullptr);
  ~CatalogueModel() override;

  void SetColumns(std::vector<ModelColumn> columns);
  // Adds a column after the last; the views hear of one inserted column.
  void AppendColumn(ModelColumn column);
  const std::vector<ModelColumn>& Columns() const { return columns_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // A sort reorders the catalogue in place; the views must hear of it before the rows move.
  // Call PrepareReorder() before sorting; the change notification of the sort (or
  // FinishReorder(), for a sort that changed nothing) completes it. ReorderScope does both.
  void PrepareReorder();
  void FinishReorder();

  // Removes entries, with everything below them, from the catalogue, telling the views row by
  // row. An entry below another one named goes with it.
  void RemoveNodes(const std::vector<CatalogueNode*>& nodes);

  CatalogueNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const CatalogueNode& node, int column = 0) const;

  // The background of checked rows (pending previews take the palette's highlight).
  QColor CheckedRowColour() const { return checkedRow_; }
  void SetCheckedRowColour(const QColor& colour);

 private:
  void CatalogueChanged(const CatalogueChange& change) override;
  void EmitDataChangedBelow(const QModelIndex& parent, const NodeList& rows);

  Catalogue& catalogue_;
  const CellSource& cells_;
  std::vector<ModelColumn> columns_;
  int topRows_ = 0;
  bool reorderAnnounced_ = false;  // the top-level rows the views have been told of
  bool removing_ = false;          // RemoveNodes tells the views itself
  mutable EntryIcons icons_;
  QColor checkedRow_{204, 234, 255};
};

// Announces a sort to the model for the scope's lifetime.
class ReorderScope {
 public:
  explicit ReorderScope(CatalogueModel& model) : model_(model) { model_.PrepareReorder(); }
  ~ReorderScope() { model_.FinishReorder(); }
  ReorderScope(const ReorderScope&) = delete;
  ReorderScope& operator=(const ReorderScope&) = delete;

 private:
  CatalogueModel& model_;
};

}  // namespace stampwright::gui
