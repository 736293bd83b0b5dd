#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "gui/app/command_bar.h"
#include "gui/ui/list_colours.h"

class QCheckBox;

namespace stampwright::gui {

// The change-mode bar ("Panel6") above the list: "Check All" and one button per change mode,
// each 166 x 43 with a 36 x 36 icon beside its caption, wider where the caption needs it.
class ModeBar : public QWidget {
  Q_OBJECT

 public:
  ModeBar(QWidget* parent, const std::vector<BarCommand>& modes,
          std::function<void()> checkAllClicked);

  QCheckBox* CheckAllBox() const { return checkAll_; }
  // The bar's background, the same as the list's.
  void SetColours(const ListColours& colours);

 private:
  QCheckBox* checkAll_;
};

}  // namespace stampwright::gui
