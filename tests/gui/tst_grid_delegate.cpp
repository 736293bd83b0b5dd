// The list's delegate paints cells of plain text itself: every pixel as the style paints them.

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeView>

#include <iterator>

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

// Texts and alignments the list's own painting must place as the style does: every way of
// aligning, spaces at either end, characters drawn differently from how they are stored (a tab,
// "&", a tag), an empty text, a font too large for the row.
struct AlignedText {
  Qt::Alignment alignment;
  const char* text;
  bool large = false;
};
constexpr AlignedText kAlignedTexts[] = {
    {Qt::AlignLeft | Qt::AlignTop, "top left"},
    {Qt::AlignHCenter | Qt::AlignVCenter, "centred"},
    {Qt::AlignRight | Qt::AlignBottom, "bottom right"},
    {Qt::AlignRight | Qt::AlignVCenter, "  7 KB  "},
    {Qt::AlignHCenter | Qt::AlignVCenter, " odd width "},
    {Qt::AlignLeft | Qt::AlignVCenter, "a\tb"},
    {Qt::AlignLeft | Qt::AlignVCenter, "&&Save & <b>close</b>"},
    {Qt::AlignRight | Qt::AlignVCenter, ""},
    {Qt::AlignHCenter | Qt::AlignVCenter, "Large", true},
    {Qt::AlignRight | Qt::AlignBottom, "Large", true},
};

// Rows of every kind of cell: short and long texts (elided), right-aligned numbers, empty
// cells, a coloured text, a highlight background, an icon and a check box; a column too narrow
// for even "..." and one of texts aligned every way.
void Fill(QStandardItemModel& model) {
  model.setColumnCount(6);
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
    row << new QStandardItem(QStringLiteral("12345"));
    const AlignedText& aligned =
        kAlignedTexts[static_cast<std::size_t>(r) % std::size(kAlignedTexts)];
    auto* alignedItem = new QStandardItem(QString::fromUtf8(aligned.text));
    alignedItem->setTextAlignment(aligned.alignment);
    if (aligned.large) {
      QFont large = QApplication::font();
      large.setPointSizeF(large.pointSizeF() * 2.5);
      alignedItem->setFont(large);
    }
    row << alignedItem;
    model.appendRow(row);
  }
}

// The view painted twice: the second time, the list's own delegate draws the texts it kept;
// then once more after a column got narrower and the list's font larger, which those texts no
// longer fit.
struct Paints {
  QImage first;
  QImage again;
  QImage changed;
};

Paints Painted(bool ownDelegate, QStandardItemModel& model, bool selectSome,
               Qt::LayoutDirection direction, qreal pixelRatio) {
  FileListView view;
  if (ownDelegate)
    view.setItemDelegate(new GridDelegate(&view));
  else
    view.setItemDelegate(new StyleDelegate(&view));
  view.setLayoutDirection(direction);
  view.setModel(&model);
  view.resize(660, 300);
  view.header()->resizeSection(0, 150);
  view.header()->resizeSection(1, 130);
  view.header()->setMinimumSectionSize(1);
  view.header()->resizeSection(4, 9);
  if (selectSome) {
    view.selectionModel()->select(model.index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.selectionModel()->select(model.index(6, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  view.show();
  QApplication::processEvents();
  // Painted at the screen's pixel ratio, or into an image of more device pixels per pixel.
  const auto paint = [&] {
    if (pixelRatio == 1) return view.viewport()->grab().toImage();
    QImage image(view.viewport()->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    view.viewport()->render(&image);
    return image;
  };
  Paints paints;
  paints.first = paint();
  paints.again = paint();
  view.header()->resizeSection(1, 90);
  QFont larger = view.font();
  larger.setPointSizeF(larger.pointSizeF() + 1);
  view.setFont(larger);
  QApplication::processEvents();
  paints.changed = paint();
  return paints;
}

}  // namespace

class GridDelegateTest : public QObject {
  Q_OBJECT

 private slots:
  void PaintsEveryPixelAsTheStyleDoes_data() {
    QTest::addColumn<bool>("selectSome");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<qreal>("pixelRatio");
    QTest::newRow("without selection") << false << Qt::LeftToRight << qreal(1);
    QTest::newRow("with selected rows") << true << Qt::LeftToRight << qreal(1);
    QTest::newRow("right to left") << true << Qt::RightToLeft << qreal(1);
    QTest::newRow("two device pixels per pixel") << true << Qt::LeftToRight << qreal(2);
    QTest::newRow("one and a half") << false << Qt::LeftToRight << qreal(1.5);
  }

  void PaintsEveryPixelAsTheStyleDoes() {
    QFETCH(bool, selectSome);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(qreal, pixelRatio);
    QStandardItemModel model;
    Fill(model);
    const Paints own = Painted(true, model, selectSome, direction, pixelRatio);
    const Paints style = Painted(false, model, selectSome, direction, pixelRatio);
    QCOMPARE(own.first.size(), style.first.size());
    QVERIFY2(own.first == style.first, "first paint");
    QVERIFY2(own.again == style.first, "painted again");
    QVERIFY2(own.changed == style.changed, "after a narrower column and a larger font");
  }
};

QTEST_MAIN(GridDelegateTest)
#include "tst_grid_delegate.moc"
