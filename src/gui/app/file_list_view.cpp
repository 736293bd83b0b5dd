#include "gui/app/file_list_view.h"

#include <QHeaderView>

#include "gui/app/grid_delegate.h"

namespace stampwright::gui {

namespace {

QString Rgb(const QColor& c) {
  return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

}  // namespace

FileListView::FileListView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("VT"));
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);  // a header click sorts the catalogue itself
  setFrameShape(QFrame::NoFrame);
  setItemDelegate(new GridDelegate(this));
  setMouseTracking(true);
  setAllColumnsShowFocus(true);

  QHeaderView* h = header();
  h->setSectionsMovable(true);
  h->setSectionsClickable(true);
  h->setSortIndicatorShown(true);
  h->setSortIndicator(-1, Qt::AscendingOrder);
  h->setStretchLastSection(false);
  h->setDefaultSectionSize(120);
  h->setMinimumHeight(19);
  SetColours(ListColoursFor(palette()));
}

void FileListView::SetColours(const ListColours& colours) {
  QPalette listPalette = palette();
  listPalette.setColor(QPalette::Base, colours.list);
  setPalette(listPalette);
  if (auto* grid = qobject_cast<GridDelegate*>(itemDelegate())) grid->SetLineColour(colours.grid);
  header()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: %1; color: %2; "
                     "border: 0px; border-right: 1px solid %3; "
                     "border-bottom: 1px solid %3; padding: 1px 4px; }")
          .arg(Rgb(colours.header), Rgb(colours.headerText), Rgb(colours.headerLine)));
  viewport()->update();
}

}  // namespace stampwright::gui
