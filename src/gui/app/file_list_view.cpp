#include "gui/app/file_list_view.h"

#include <QHeaderView>

#include "gui/app/grid_delegate.h"

namespace stampwright::gui {

namespace {
const QColor kListColour(239, 243, 255);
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
  QPalette listPalette = palette();
  listPalette.setColor(QPalette::Base, kListColour);
  setPalette(listPalette);

  QHeaderView* h = header();
  h->setSectionsMovable(true);
  h->setSectionsClickable(true);
  h->setSortIndicatorShown(true);
  h->setSortIndicator(-1, Qt::AscendingOrder);
  h->setStretchLastSection(false);
  h->setDefaultSectionSize(120);
  h->setMinimumHeight(19);
  h->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: rgb(123, 170, 255); "
                     "border: 0px; border-right: 1px solid rgb(90, 130, 210); "
                     "border-bottom: 1px solid rgb(90, 130, 210); padding: 1px 4px; }"));
}

}  // namespace stampwright::gui
