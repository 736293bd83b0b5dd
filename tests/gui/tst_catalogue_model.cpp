#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "gui/app/catalogue_model.h"

using namespace stampwright;
using namespace stampwright::gui;

namespace {

FileEntry Named(const std::string& name, bool folder = false) {
  FileEntry e;
  e.SetText(ColumnKind::FileName, name);
  e.SetText(ColumnKind::FileType, folder ? "folder" : "file");
  e.SetText(ColumnKind::FullPath, "/x/" + name);
  return e;
}

// Texts straight from the entry; preview cells (column 1) of changed entries are pending.
class PlainCells : public CellSource {
 public:
  std::string Text(ColumnKind kind, const FileEntry& e) const override { return e.Text(kind); }
  CellShade Shade(const CatalogueNode& n, int column) const override {
    if (n.entry.PendingWrite && column == 1) return CellShade::Pending;
    return n.checked ? CellShade::Checked : CellShade::None;
  }
};

std::vector<ModelColumn> TwoColumns() {
  return {{QStringLiteral("File Name"), ColumnKind::FileName, Qt::AlignLeft},
          {QStringLiteral("Full Path"), ColumnKind::FullPath, Qt::AlignRight}};
}

QStringList TopNames(const QAbstractItemModel& m) {
  QStringList names;
  for (int r = 0; r < m.rowCount(); ++r) names << m.index(r, 0).data().toString();
  return names;
}

}  // namespace

class TestCatalogueModel : public QObject {
  Q_OBJECT

 private slots:
  // The tester watches from before the first row, so every notification of every bracket kind
  // (insert, sort, data change, reset) is checked for consistency.
  void testerPassesThroughEveryKindOfChange() {
    Catalogue catalogue;
    PlainCells cells;
    CatalogueModel model(catalogue, cells);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetColumns(TwoColumns());
    QTreeView view;
    view.setModel(&model);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);

    // Nested brackets: one insert for all rows, subtrees included.
    catalogue.BeginUpdate();
    CatalogueNode& folder = catalogue.AddTopLevel(Named("folder", true));
    folder.AddChild(Named("b.txt"));
    folder.AddChild(Named("a.txt"));
    catalogue.AddTopLevel(Named("c.txt"));
    QCOMPARE(model.rowCount(), 0);  // not told yet: the bracket is still open
    catalogue.EndUpdate();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.rowCount(model.index(0, 0)), 2);
    QCOMPARE(model.index(1, 0, model.index(0, 0)).data().toString(), QStringLiteral("a.txt"));
    QCOMPARE(model.parent(model.index(1, 1, model.index(0, 0))), model.index(0, 0));
    QCOMPARE(model.rowCount(model.index(0, 1)), 0);  // only the first column has children

    // A sort in place: one layout change, persistent indexes follow their nodes.
    QPersistentModelIndex bTxt = model.index(0, 1, model.index(0, 0));
    QPersistentModelIndex cTxt = model.index(1, 0);
    {
      ReorderScope announce(model);
      UpdateBracket bracket(catalogue);
      std::swap(folder.MutableChildren()[0], folder.MutableChildren()[1]);
      folder.RenumberChildren();
      auto& top = catalogue.Root().MutableChildren();
      std::swap(top[0], top[1]);
      catalogue.Root().RenumberChildren();
      catalogue.MarkReordered();
    }
    QCOMPARE(layout.size(), 1);
    QCOMPARE(TopNames(model), (QStringList{"c.txt", "folder"}));
    QCOMPARE(bTxt.row(), 1);
    QCOMPARE(bTxt.column(), 1);
    QCOMPARE(bTxt.data().toString(), QStringLiteral("/x/b.txt"));
    QCOMPARE(cTxt.row(), 0);

    // A sort nobody announced cannot keep the old rows: the views start afresh.
    {
      UpdateBracket bracket(catalogue);
      catalogue.MarkReordered();
    }
    QCOMPARE(reset.size(), 1);
    QVERIFY(!cTxt.isValid());
    cTxt = model.index(0, 0);

    // More rows after a sort, then a clear: one reset.
    catalogue.AddTopLevel(Named("d.txt"));
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(TopNames(model), (QStringList{"c.txt", "folder", "d.txt"}));
    catalogue.Clear();
    QCOMPARE(reset.size(), 2);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!cTxt.isValid());
  }

  // A column added to a filled list (the header's "Date Source"): one column insert, no reset;
  // rows and their indexes stay, and the new column shows its texts.
  void appendingAColumnIsOneInsertOfOneColumn() {
    Catalogue catalogue;
    PlainCells cells;
    CatalogueModel model(catalogue, cells);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetColumns(TwoColumns());
    QTreeView view;
    view.setModel(&model);
    CatalogueNode& folder = catalogue.AddTopLevel(Named("folder", true));
    folder.AddChild(Named("a.txt"));
    folder.MutableChildren()[0]->entry.SetText(ColumnKind::DateSource, "exif");
    const QPersistentModelIndex child = model.index(0, 0, model.index(0, 0));

    QSignalSpy columns(&model, &QAbstractItemModel::columnsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.AppendColumn({QStringLiteral("Date Source"), ColumnKind::DateSource, Qt::AlignLeft});
    QCOMPARE(columns.size(), 1);
    QCOMPARE(columns[0][1].toInt(), 2);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(view.header()->count(), 3);
    QVERIFY(child.isValid());
    QCOMPARE(model.index(0, 2, model.index(0, 0)).data().toString(), QStringLiteral("exif"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Date Source"));
  }

  void cellsShowTextsChecksIconsAndBackgrounds() {
    Catalogue catalogue;
    PlainCells cells;
    CatalogueModel model(catalogue, cells);
    model.SetColumns(TwoColumns());
    CatalogueNode& file = catalogue.AddTopLevel(Named("a.txt"));
    catalogue.AddTopLevel(Named("dir", true));

    const QModelIndex name = model.index(0, 0);
    const QModelIndex path = model.index(0, 1);
    QCOMPARE(name.data().toString(), QStringLiteral("a.txt"));
    QCOMPARE(name.data(Qt::ToolTipRole).toString(), QStringLiteral("a.txt"));
    QCOMPARE(name.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QVERIFY(!path.data(Qt::CheckStateRole).isValid());
    QVERIFY(!name.data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!model.index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!path.data(Qt::DecorationRole).isValid());  // icons only in "File Name" columns
    QVERIFY(path.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Full Path"));
    QCOMPARE(path.data(Qt::BackgroundRole).value<QColor>(), QColor(204, 234, 255));

    // Unchecking one row: that row's cells change, nothing else.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(name, Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!file.checked);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toModelIndex(), name);
    QCOMPARE(changed[0][1].toModelIndex(), path);
    QVERIFY(!path.data(Qt::BackgroundRole).isValid());

    // A pending preview is highlighted even in an unchecked row.
    file.entry.PendingWrite = true;
    QCOMPARE(path.data(Qt::BackgroundRole).value<QColor>(),
             QApplication::palette().color(QPalette::Highlight));
  }

  // A change of texts is told for the top level and for expanded folders only, once per
  // bracket.
  void dataChangeReachesTheLevelsTheViewShows() {
    Catalogue catalogue;
    PlainCells cells;
    CatalogueModel model(catalogue, cells);
    model.SetColumns(TwoColumns());
    CatalogueNode& open = catalogue.AddTopLevel(Named("open", true));
    open.expanded = true;
    open.AddChild(Named("inside.txt"));
    CatalogueNode& shut = catalogue.AddTopLevel(Named("shut", true));
    shut.AddChild(Named("hidden.txt"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    {
      UpdateBracket bracket(catalogue);
      catalogue.MarkDataChanged();
      catalogue.MarkDataChanged();
    }
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed[0][0].toModelIndex(), model.index(0, 0));
    QCOMPARE(changed[0][1].toModelIndex(), model.index(1, 1));
    QCOMPARE(changed[1][0].toModelIndex().parent(), model.index(0, 0));
  }
};

QTEST_MAIN(TestCatalogueModel)
#include "tst_catalogue_model.moc"
