#pragma once

#include <QTreeView>

#include "gui/ui/list_colours.h"

namespace stampwright::gui {

// The file list ("VT"): a tree of the catalogue's entries with a check box on each row, grid
// lines, and a header whose columns can be clicked, dragged and resized. A header click sorts
// the catalogue itself, so the view's own sorting stays off.
class FileListView : public QTreeView {
  Q_OBJECT

 public:
  explicit FileListView(QWidget* parent = nullptr);

  // The list's background, grid lines and header in these colours.
  void SetColours(const ListColours& colours);
};

}  // namespace stampwright::gui
