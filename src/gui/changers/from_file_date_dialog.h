#pragma once

#include <array>
#include <functional>

#include <QDialog>

#include "core/catalogue/time_kind.h"
#include "core/changers/content_date_search.h"
#include "gui/ui/dialog_parts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace stampwright::gui {

// "From File Date": the times to set, where to look for each file's date and in which order
// (a photo's date taken, a video's recording date, a date in its name), a pattern for dates in
// names, and the zone of dates that name none. OK checks the pattern and that some source is
// chosen; on a fault the dialog says why and stays open.
class FromFileDateDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FromFileDateDialog(QWidget* parent = nullptr);

  void SetMessageSink(MessageSink sink) { message_ = std::move(sink); }
  // Whether File Create Time starts checked, and the note on where it can be set.
  void StartCreateTime(bool checked, const QString& note) const { createRow_.Start(checked, note); }
  QLabel* CreateNote() const { return createRow_.note; }

  PerKind<bool> GetTakePart() const;
  // The sources checked, in the list's order, the pattern (none when the box is empty) and the
  // zone. Throws std::invalid_argument for a pattern that cannot be used (OK has said so).
  ContentDateOptions GetOptions() const;

  QCheckBox* CheckBox(int row) const { return checks_[row]; }
  QListWidget* SourceList() const { return sources_; }
  QPushButton* UpButton() const { return up_; }
  QPushButton* DownButton() const { return down_; }
  QLineEdit* PatternBox() const { return pattern_; }
  QComboBox* ZoneBox() const { return zone_; }

  void accept() override;

 private:
  void MoveSource(int step);

  std::array<QCheckBox*, 3> checks_{};
  CreateTimeRow createRow_;
  QListWidget* sources_;
  QPushButton* up_;
  QPushButton* down_;
  QLineEdit* pattern_;
  QComboBox* zone_;
  MessageSink message_ = DefaultMessageSink();
};

}  // namespace stampwright::gui
