// The list's delegate paints cells of plain text itself: every pixel as the style paints them.

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeView>

#include "gui/app/file_list_view.h"
#include "gui/app/grid_delegate.h"

using namespace stampwright::gui;

namespace {

// What the list's delegate paints when the style paints the whole cell.
class StyleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(QColor(208, 214, 230));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
  }
};

// Rows of every kind of cell: short and long texts (elided), right-aligned numbers, empty
// cells, a coloured text, a highlight background, an icon and a check box.
void Fill(QStandardItemModel& model) {
  model.setColumnCount(4);
  for (int r = 0; r < 12; ++r) {
    QList<QStandardItem*> row;
    auto* name = new QStandardItem(QStringLiteral("file %1 with a rather long name.txt").arg(r));
    if (r % 3 == 0) name->setCheckable(true);
    if (r % 4 == 1) name->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    row << name;
    auto* time = new QStandardItem(
        r % 5 == 4 ? QString() : QStringLiteral("10/27/2024 2:30:0%1 AM").arg(r % 10));
    if (r % 4 == 2) time->setForeground(QColor(200, 30, 30));
    if (r % 4 == 3) time->setBackground(QColor(204, 234, 255));
    row << time;
    auto* size = new QStandardItem(QStringLiteral("1,0%1.00 KB").arg(r));
    size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row << size << new QStandardItem(QStringLiteral("\u00e4\u00f6\u00fc caf\u00e9 \u65e5\u672c"));
    model.appendRow(row);
  }
}

QImage Painted(bool ownDelegate, QStandardItemModel& model, bool selectSome) {
  FileListView view;
  if (ownDelegate)
    view.setItemDelegate(new GridDelegate(&view));
  else
    view.setItemDelegate(new StyleDelegate(&view));
  view.setModel(&model);
  view.resize(520, 300);
  view.header()->resizeSection(0, 150);
  view.header()->resizeSection(1, 130);
  if (selectSome) {
    view.selectionModel()->select(model.index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.selectionModel()->select(model.index(6, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  view.show();
  QApplication::processEvents();
  return view.viewport()->grab().toImage();
}

}  // namespace

class GridDelegateTest : public QObject {
  Q_OBJECT

 private slots:
  void PaintsEveryPixelAsTheStyleDoes() {
    for (const bool selectSome : {false, true}) {
      QStandardItemModel model;
      Fill(model);
      const QImage own = Painted(true, model, selectSome);
      const QImage style = Painted(false, model, selectSome);
      QCOMPARE(own.size(), style.size());
      QVERIFY2(own == style, selectSome ? "with selected rows" : "without selection");
    }
  }
};

QTEST_MAIN(GridDelegateTest)
#include "tst_grid_delegate.moc"
