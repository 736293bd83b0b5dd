/*
 * Builds the dialog for setting file times from dates found in the files. It has check boxes for
 * the three time kinds, a checkable list of date sources that can be reordered, an optional name
 * pattern and a zone choice. Up and Down move the current source through MoveSource. accept builds
 * the options through GetOptions, so an empty source list or a std::invalid_argument is reported
 * with message_ and keeps the dialog open.
 */
#include "gui/changers/from_file_date_dialog.h"

#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/changers/date_zone.h"

namespace stampwright::gui {
namespace {

// What each source is called in the list; the item's data is its name (DateSourceName).
struct SourceRow {
  DateSource source;
  const char* caption;
};
// The list starts in this order: photo, video, name. Each item stores DateSourceName's text, which
// GetOptions maps back with DateSourceNamed, so reordering only needs to move items.
constexpr SourceRow kSourceRows[] = {
    {DateSource::Photo, "Date a photo was taken (Exif)"},
    {DateSource::Video, "Date a video was recorded"},
    {DateSource::Name, "Date in the file name"},
};

// The zones offered besides this computer's: UTC and the offsets in use, in minutes.
constexpr int kOffsetMinutes[] = {-720, -660, -600, -570, -540, -480, -420, -360, -300, -240,
                                  -210, -180, -120, -60,  60,   120,  180,  210,  240,  270,
                                  300,  330,  345,  360,  390,  420,  480,  525,  540,  570,
                                  600,  630,  660,  720,  765,  780,  840};

}  // namespace

FromFileDateDialog::FromFileDateDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmDateFromFile"));
  MakeFixedDialog(this, QStringLiteral("Set file dates from the dates the files state"), 430, 300);
  QFrame* panel = MakeBevelPanel(this, 10, 13, 410, 230);

  // The times to set.
  auto* kindsLabel = new QLabel(QStringLiteral("Times to set:"), panel);
  kindsLabel->setGeometry(10, 8, 170, 16);
  const char* const captions[3] = {"Set File Create Time", "Set File Access Time",
                                   "Set File Write Time"};
  const char* const names[3] = {"cbCreate", "cbAccess", "cbWrite"};
  // Boxes step 26 pixels, at tops 28, 54 and 80; only Create starts unchecked.
  for (int i = 0; i < 3; ++i) {
    checks_[i] = new QCheckBox(QString::fromLatin1(captions[i]), panel);
    checks_[i]->setObjectName(QString::fromLatin1(names[i]));
    checks_[i]->setGeometry(10, 28 + 26 * i, 170, 21);
    checks_[i]->setChecked(i != 0);
  }

  // Where to look, in order.
  auto* sourcesLabel = new QLabel(QStringLiteral("Where to look, in this order:"), panel);
  sourcesLabel->setGeometry(190, 8, 210, 16);
  sources_ = new QListWidget(panel);
  sources_->setObjectName(QStringLiteral("lbSources"));
  sources_->setGeometry(190, 28, 210, 64);
  for (const SourceRow& row : kSourceRows) {
    auto* item = new QListWidgetItem(QString::fromLatin1(row.caption), sources_);
    item->setData(Qt::UserRole, QString::fromLatin1(DateSourceName(row.source).data()));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // Selects the first source so that Up and Down have a current row from the start.
  sources_->setCurrentRow(0);
  up_ = new QPushButton(QStringLiteral("&Up"), panel);
  up_->setObjectName(QStringLiteral("btnUp"));
  up_->setGeometry(190, 96, 60, 23);
  down_ = new QPushButton(QStringLiteral("Do&wn"), panel);
  down_->setObjectName(QStringLiteral("btnDown"));
  down_->setGeometry(256, 96, 60, 23);
  connect(up_, &QPushButton::clicked, this, [this] { MoveSource(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { MoveSource(1); });

  // The pattern of dates in names.
  auto* patternLabel = new QLabel(QStringLiteral("Pattern of dates in names (optional):"), panel);
  patternLabel->setGeometry(10, 128, 390, 16);
  pattern_ = new QLineEdit(panel);
  pattern_->setObjectName(QStringLiteral("edPattern"));
  pattern_->setGeometry(10, 146, 390, 24);
  pattern_->setPlaceholderText(QStringLiteral("e.g. Holiday %d.%m.%Y %H-%M"));
  pattern_->setToolTip(
      QStringLiteral("%Y year, %m month, %d day, %H hour, %M minute, %S second, %% a percent "
                     "sign; any other character stands for itself. Tried before the built-in "
                     "patterns (IMG_20190814_103107, PXL_..., IMG-20190814-WA0001, "
                     "Screenshot from 2024-01-05 10-11-12, 2019-08-14 10.31.07)."));

  // The zone of dates that name none.
  auto* zoneLabel = new QLabel(QStringLiteral("Zone of dates that name none:"), panel);
  zoneLabel->setGeometry(10, 184, 170, 16);
  zone_ = new QComboBox(panel);
  zone_->setObjectName(QStringLiteral("ComboZone"));
  zone_->setGeometry(190, 180, 210, 24);
  // The item data "local" and "UTC" are the texts ParseDateZone receives for these two choices.
  zone_->addItem(QStringLiteral("This computer's zone"), QStringLiteral("local"));
  zone_->addItem(QStringLiteral("UTC"), QStringLiteral("UTC"));
  for (const int minutes : kOffsetMinutes) {
    // Each offset is turned into seconds for DateZone, so -570 becomes -34200. DateZoneText's
    // string is both shown and stored, and ParseDateZone reads it back in GetOptions.
    const QString text = QString::fromStdString(DateZoneText(DateZone{minutes * 60}));
    zone_->addItem(text, text);
  }
  zone_->setToolTip(QStringLiteral(
      "Most photos and file names state a wall-clock time without its zone. A date that names "
      "its offset, and a video's time (UTC), are taken exactly as they are."));

  // Pairs the Create box with its note, the pair StartCreateTime hands its arguments to.
  createRow_ = {checks_[0], MakeCreateNote(this, 10, 248, 250, 44)};
  const OkCancel buttons = MakeOkCancel(this, 264, 262);
  connect(buttons.ok, &QPushButton::clicked, this, &FromFileDateDialog::accept);
  setTabOrder(checks_[0], checks_[1]);
  setTabOrder(checks_[1], checks_[2]);
  setTabOrder(checks_[2], sources_);
  setTabOrder(sources_, up_);
  setTabOrder(up_, down_);
  setTabOrder(down_, pattern_);
  setTabOrder(pattern_, zone_);
  setTabOrder(zone_, buttons.ok);
  setTabOrder(buttons.ok, buttons.cancel);
}

void FromFileDateDialog::MoveSource(int step) {
  const int row = sources_->currentRow();
  const int target = row + step;
  // Nothing moves when there is no current row or the row is at an end: Up on row 0 gives target
  // -1, and Down on the last row gives target equal to count.
  if (row < 0 || target < 0 || target >= sources_->count()) return;
  // takeItem removes the item without deleting it, so insertItem puts the same item, with its
  // check state and data, back at target.
  QListWidgetItem* item = sources_->takeItem(row);
  sources_->insertItem(target, item);
  // Keeps the moved item current so that repeated presses keep moving it.
  sources_->setCurrentRow(target);
}

void FromFileDateDialog::accept() {
  try {
    // Builds the options only to check them; an empty order means every source is unchecked or has
    // a name DateSourceNamed does not know.
    if (GetOptions().order.empty()) {
      message_(this, QStringLiteral("Please check at least one place to look for dates."));
      return;
    }
  } catch (const std::invalid_argument& e) {
    // The exception's text becomes the message, and the dialog stays open.
    message_(this, QString::fromUtf8(e.what()));
    return;
  }
  QDialog::accept();
}

PerKind<bool> FromFileDateDialog::GetTakePart() const {
  return {checks_[0]->isChecked(), checks_[1]->isChecked(), checks_[2]->isChecked()};
}

ContentDateOptions FromFileDateDialog::GetOptions() const {
  ContentDateOptions options;
  // Empties whatever order ContentDateOptions starts with, so only the checked rows count.
  options.order.clear();
  for (int i = 0; i < sources_->count(); ++i) {
    const QListWidgetItem* item = sources_->item(i);
    if (item->checkState() != Qt::Checked) continue;
    if (const auto source = DateSourceNamed(item->data(Qt::UserRole).toString().toStdString()))
      options.order.push_back(*source);
  }
  const QString pattern = pattern_->text();
  // A box of only spaces gives no pattern; otherwise the untrimmed text is kept, spaces included.
  if (!pattern.trimmed().isEmpty()) options.namePattern.emplace(pattern.toStdString());
  // The current data is "local", "UTC" or an offset text made by DateZoneText.
  options.zone = ParseDateZone(zone_->currentData().toString().toStdString());
  return options;
}

}  // namespace stampwright::gui
