#pragma once

#include <QTreeView>

#include "gui/ui/list_colours.h"

namespace stampwright::gui {

// The file list ("VT"): a tree of the catalogue's entries with a check box on each row, grid
// lines, and a header whose columns can be clicked, dragged and resized. A header click sorts
// the catalogue itself, so the view's own sorting stays off. Many rows can be selected (Shift
// and Ctrl clicks); Space asks for the checks of all selected rows to be flipped, whichever
// column has the focus. An empty list says how to fill it.
class FileListView : public QTreeView {
  Q_OBJECT

 public:
  explicit FileListView(QWidget* parent = nullptr);

  // The list's background, grid lines and header in these colours.
  void SetColours(const ListColours& colours);

  // The text an empty list shows in its middle.
  static QString EmptyHint();
  bool ShowsEmptyHint() const;

 signals:
  // Space was pressed: flip the check of every selected row.
  void toggleChecksRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace stampwright::gui
