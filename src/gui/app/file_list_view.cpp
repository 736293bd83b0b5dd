/*
 * Sets up the file list's tree view: whole-row extended selection, no editing, a GridDelegate for
 * the cells, and a header that can be moved and clicked and shows a sort indicator. SetColours
 * takes the list colours into the palette, the delegate's grid line and a header style sheet, and
 * the constructor applies the colours derived from the starting palette. Key handling turns a bare
 * Space into the toggleChecksRequested signal. Painting adds a centred hint when the list has no
 * rows.
 */
#include "gui/app/file_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include "gui/app/grid_delegate.h"

namespace stampwright::gui {

namespace {

// A style sheet takes its colours as text, for example rgb(208, 214, 230); any alpha is dropped.
QString Rgb(const QColor& c) {
  return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

}  // namespace

FileListView::FileListView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("VT"));
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);  // a header click sorts the catalogue itself
  setFrameShape(QFrame::NoFrame);
  setItemDelegate(new GridDelegate(this));
  setMouseTracking(true);
  setAllColumnsShowFocus(true);
  setContextMenuPolicy(Qt::CustomContextMenu);

  QHeaderView* h = header();
  h->setSectionsMovable(true);
  h->setSectionsClickable(true);
  h->setSortIndicatorShown(true);
  // Column -1 shows no arrow until a sort is chosen.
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
  // Only a GridDelegate takes a line colour; any other delegate keeps its own look.
  if (auto* grid = qobject_cast<GridDelegate*>(itemDelegate())) grid->SetLineColour(colours.grid);
  header()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: %1; color: %2; "
                     "border: 0px; border-right: 1px solid %3; "
                     "border-bottom: 1px solid %3; padding: 1px 4px; }")
          .arg(Rgb(colours.header), Rgb(colours.headerText), Rgb(colours.headerLine)));
  // Repaints the cells so the new background and grid lines show at once.
  viewport()->update();
}

QString FileListView::EmptyHint() {
  return QStringLiteral("Drop files or folders here, or use Add Folder");
}

// No model at all counts as empty, as does a model with no top-level rows.
bool FileListView::ShowsEmptyHint() const { return model() == nullptr || model()->rowCount() == 0; }

void FileListView::keyPressEvent(QKeyEvent* event) {
  // Only a Space with no modifier is taken here; Space with a modifier and every other key keep
  // the tree view's own handling.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    emit toggleChecksRequested();
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void FileListView::paintEvent(QPaintEvent* event) {
  // The hint is drawn after the tree view has painted, so it lies over the empty viewport; the
  // 12-pixel margin keeps wrapped text off the edges.
  QTreeView::paintEvent(event);
  if (!ShowsEmptyHint()) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(viewport()->rect().adjusted(12, 12, -12, -12),
                   Qt::AlignCenter | Qt::TextWordWrap, EmptyHint());
}

}  // namespace stampwright::gui
