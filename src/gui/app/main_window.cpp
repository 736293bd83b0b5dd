/*
 * Builds the main window and runs its commands over a catalogue that the window holds and drives
 * through a ListController. The constructor reads the configuration and makes the controller, the
 * model (which asks Cells for cell contents) and the wait window. It then builds the bars and the
 * list, makes the menus and the columns, and restores the saved place, in that order. Commands
 * reach the controller inside Guarded, so an exception becomes a message, and long reads and
 * writes run through BackgroundWork behind the wait window. The ask_ hooks are where commands show
 * their dialogs, messages, confirmations and menus.
 */
#include "gui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/catalogue/add_files.h"
#include "core/catalogue/apply_changes.h"
#include "core/catalogue/apply_journal.h"
#include "core/catalogue/check_all.h"
#include "core/catalogue/count_text.h"
#include "core/catalogue/listed_paths.h"
#include "core/catalogue/locale_patterns.h"
#include "core/catalogue/selected_entries.h"
#include "core/catalogue/undo_history.h"
#include "core/changers/related_files.h"
#include "core/changers/shift_amounts.h"
#include "core/changers/simple_change_row.h"
#include "core/columns/column_fit.h"
#include "core/columns/window_place.h"
#include "generated/version.h"
#include "gui/app/background_work.h"
#include "gui/app/column_header_state.h"
#include "gui/app/command_bar.h"
#include "gui/app/file_list_view.h"
#include "gui/app/menu_table.h"
#include "gui/app/mode_bar.h"
#include "gui/app/status_bar.h"
#include "gui/changers/copy_other_time_dialog.h"
#include "gui/changers/copy_related_dialog.h"
#include "gui/changers/from_file_date_dialog.h"
#include "gui/changers/shift_times_dialog.h"
#include "gui/changers/simple_change_dialog.h"
#include "gui/ui/about_box.h"
#include "gui/ui/apply_report_dialog.h"
#include "gui/ui/dialog_parts.h"
#include "gui/ui/links.h"
#include "gui/ui/list_colours.h"
#include "gui/ui/wait_window.h"

namespace stampwright::gui {

namespace {

// Maps the core's column alignment to Qt's; Left, and any value the switch does not name, ends in
// AlignLeft.
Qt::Alignment QtAlignment(ColumnAlignment a) {
  switch (a) {
    case ColumnAlignment::Right:
      return Qt::AlignRight;
    case ColumnAlignment::Center:
      return Qt::AlignHCenter;
    case ColumnAlignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

QString FromCore(const std::string& text) { return QString::fromStdString(text); }

// Turns each chosen path into the byte form the core works on, keeping the order.
std::vector<std::string> PathList(const QStringList& paths) {
  std::vector<std::string> bytes;
  bytes.reserve(static_cast<std::size_t>(paths.size()));
  for (const QString& p : paths) bytes.push_back(PathBytes(p));
  return bytes;
}

// The wait window's live count of the items long work has handled.
BackgroundWork::CountText ItemCounter(const RegionalSettings& settings) {
  // The lambda keeps a reference to settings, so the settings must outlive the work; every caller
  // here passes the window's own settings_.
  return [&settings](std::size_t n) { return FromCore(ItemCountText(n, settings)); };
}

}  // namespace

// The model's questions about cells, answered by the controller.
class MainWindow::Cells : public CellSource {
 public:
  // Answers the model's cell questions by forwarding each one to the controller; it holds only a
  // reference, so the controller must outlive it.
  explicit Cells(ListController& ctrl) : ctrl_(ctrl) {}
  std::string Text(ColumnKind kind, const FileEntry& entry) const override {
    return ctrl_.CellText(kind, &entry);
  }
  CellShade Shade(const CatalogueNode& node, int column) const override {
    return ShadeOf(ctrl_.CellBackgroundAt(node, column));
  }
  const std::string* Failure(const CatalogueNode& node) const override {
    return ctrl_.ApplyFailureOf(node);
  }

 private:
  ListController& ctrl_;
};

// A settings object given in the options replaces the regional settings that would otherwise be
// read from the system.
MainWindow::MainWindow(Options options, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      settings_(options_.settings ? *options_.settings : ReadRegionalSettings()) {
  setObjectName(QStringLiteral("TFMMain"));
  setFont(SmallFont(font()));
  ask_.chooseFiles = [](QWidget* p, const QString& start) {
    return QFileDialog::getOpenFileNames(p, QString(), start);
  };
  ask_.chooseFolder = [](QWidget* p, const QString& start) { return ChooseFolder(p, start); };
  // runDialog hands back the dialog's exec result, which the change commands compare with
  // QDialog::Accepted.
  ask_.runDialog = [](QDialog& d) { return d.exec(); };
  ask_.showMessage = [](QWidget* p, const QString& text) {
    QMessageBox::information(p, QApplication::applicationName(), text);
  };
  ask_.confirm = [](QWidget* p, const QString& question) {
    return QMessageBox::question(p, QApplication::applicationName(), question) == QMessageBox::Yes;
  };
  ask_.runMenu = [](QMenu& menu, const QPoint& at) { menu.exec(at); };
  ask_.showReport = [](QWidget* p, const ApplyReportView& view) {
    // The report dialog lives only for the length of its exec.
    ApplyReportDialog report(view, p);
    report.exec();
  };

  // Start-up: the controller over the list, the configuration, the columns from it.
  config_ = std::make_unique<ConfigStore>(options_.configFile.empty() ? ProgramConfigFileName()
                                                                      : options_.configFile);
  // A configuration problem is kept and shown after the window first appears, not during
  // construction.
  if (config_->Problem()) startProblem_ = config_->Problem()->Message();
  ctrl_ = std::make_unique<ListController>(catalogue_, settings_);
  // The controller reaches the store through a plain pointer; ownership stays with config_.
  ctrl_->ColumnConfig = config_.get();
  // Every apply that writes something joins the undo history shared with the command line.
  ctrl_->JournalFile = options_.journalFile;
  // The controller is given a history folder only when no journal file is given.
  if (options_.journalFile.empty()) ctrl_->HistoryFolder = JournalFolder();
  cells_ = std::make_unique<Cells>(*ctrl_);
  // The model reads cells through cells_ and observes catalogue_, so both exist before it is made.
  model_ = new CatalogueModel(catalogue_, *cells_, this);
  wait_ = new WaitWindow(this);
  wait_->SetPlaceOver(this);

  setWindowTitle(QStringLiteral("Orvel Stampwright " STAMPWRIGHT_VERSION));
  // The order matters. BuildLayout makes the list, the mode bar, the status bar and headerState_.
  // InitColumns gives the model its columns, which RestorePlace needs to check the saved sort
  // column against. ApplyColours and UpdateStatus then use the widgets BuildLayout made.
  BuildLayout();
  CreateMenuActions();
  InitColumns();
  RestorePlace();
  ApplyColours();
  UpdateStatus();
  setAcceptDrops(true);
}

void MainWindow::RestorePlace() {
  // Without a saved place the window keeps its default size and the list starts unsorted.
  place_ = ReadWindowPlace(config_->Root());
  if (!place_) return;
  resize(place_->width, place_->height);
  lastFolder_ = QString::fromStdString(place_->lastFolder);
  const int column = place_->sortColumn;
  // A saved sort column outside the current columns is ignored, so the list starts unsorted.
  if (column < 0 || column >= model_->columnCount()) return;
  try {
    // ColumnKindAt may throw; since it runs before any of the three sort fields is set, a throw
    // leaves all of them as they were.
    ctrl_->SortKind = static_cast<std::uint8_t>(ctrl_->ColumnKindAt(column));
    ctrl_->SortColumn = column;
    ctrl_->SortDirection = place_->sortDirection;
    headerState_->ShowSortIndicator(ctrl_->SortColumn, ctrl_->SortDirection);
  } catch (const std::exception&) {
    // A column without description: the list starts unsorted, as without a saved place.
  }
}

WindowPlace MainWindow::CurrentPlace() const {
  WindowPlace place;
  // A maximized window keeps the size and place it goes back to.
  const QRect inner = isMaximized() ? normalGeometry() : geometry();
  // geometry() is the client area and pos() the frame's corner, so their difference is the frame's
  // left and top edges. Example: a client area at (108, 131) with the frame at (100, 100) gives an
  // offset of (8, 31), and 8 and 31 are taken off so the saved left and top are the frame's.
  const QPoint frameOffset = geometry().topLeft() - pos();
  place.left = inner.left() - frameOffset.x();
  place.top = inner.top() - frameOffset.y();
  place.width = inner.width();
  place.height = inner.height();
  place.maximized = isMaximized();
  place.sortColumn = ctrl_->SortColumn;
  place.sortDirection = ctrl_->SortDirection;
  place.lastFolder = lastFolder_.toStdString();
  return place;
}

MainWindow::~MainWindow() {
  delete wait_;
  // The view goes before the model it shows, and the model before the catalogue it observes.
  listViewport_->removeEventFilter(this);
  listViewport_ = nullptr;
  // Deleting the view also deletes its viewport and header, and with the header the
  // ColumnHeaderState that has the header as its parent.
  delete listView_;
  listView_ = nullptr;
  delete model_;
  model_ = nullptr;
}

void MainWindow::BuildLayout() {
  // The starting size; RestorePlace replaces it with the saved one when there is a saved place.
  resize(934, 490);
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(MakeCommandBar(central, CommandBarCommands()));

  // The work area: the change-mode bar over the list.
  auto* panel2 = new QFrame(central);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setFrameShape(QFrame::Panel);
  panel2->setFrameShadow(QFrame::Sunken);
  auto* work = new QVBoxLayout(panel2);
  work->setContentsMargins(2, 2, 2, 2);
  work->setSpacing(0);
  // The callback given to the mode bar runs CheckAllToggled, which checks or unchecks every entry
  // to match the check-all box.
  modeBar_ = new ModeBar(panel2, ModeBarCommands(), [this] { CheckAllToggled(); });
  work->addWidget(modeBar_);
  // BuildList makes listView_, so it runs before the list is added to the layout.
  BuildList(panel2);
  // A stretch of 1 gives the list all the spare height under the mode bar.
  work->addWidget(listView_, 1);
  outer->addWidget(panel2, 1);
  setCentralWidget(central);

  // UpdateStatus and StatusText write and read statusPanel_, so the status bar must exist before
  // the constructor's first UpdateStatus.
  statusPanel_ = MakeStatusBar(*this);
}

// Button() finds these buttons by their object names.
std::vector<BarCommand> MainWindow::CommandBarCommands() {
  return {
      {"btnOpenFile", "&Add File(s)", "document-open", QStyle::SP_FileIcon,
       "Choose files to add to the list", [this] { AddFiles(); }},
      {"btnOpenFolder", "A&dd Folder", "folder-open", QStyle::SP_DirOpenIcon,
       "Choose a folder to add with everything in it", [this] { AddFolder(); }},
      {"SpeedButton1", "Clear File(s)", "edit-clear", QStyle::SP_DialogResetButton,
       "Remove every entry from the list; the files stay as they are", [this] { ClearList(); }},
      {"btnApply", "Apply &Change", "dialog-ok-apply", QStyle::SP_DialogApplyButton,
       "Write the new times of every checked entry to its file or folder",
       [this] { ApplyPreviews(); }},
      {"SpeedButton2", "&Exit", "application-exit", QStyle::SP_DialogCloseButton,
       "Close Stampwright", [this] { ExitProgram(); }},
  };
}

// The same commands as the Change menu; the buttons run the same methods.
std::vector<BarCommand> MainWindow::ModeBarCommands() {
  return {
      {"btnSimple", "Simple Change", "appointment-new", QStyle::SP_FileDialogDetailedView,
       "Give the checked entries fixed dates and times", [this] { SimpleChange(); }},
      {"btnPart", "Piece Change", "x-office-calendar", QStyle::SP_FileDialogListView,
       "Shift the times of the checked entries by years, months, days, hours, minutes or "
       "seconds",
       [this] { ShiftTimes(); }},
      {"btnOther", "Copy From Other Date", "edit-copy", QStyle::SP_FileDialogContentsView,
       "Give each checked entry one of its own times in place of another",
       [this] { CopyOtherTime(); }},
      {"btnFile", "Copy From Related Files", "edit-find", QStyle::SP_FileDialogToParent,
       "Copy the times of the same-named files, or of the files at the same place, in another "
       "folder",
       [this] { CopyRelated(); }},
      {"btnDateFromFile", "From File Date", "camera-photo", QStyle::SP_FileDialogInfoView,
       "Give the checked entries the dates their photos, videos or file names state",
       [this] { FromFileDate(); }},
  };
}

void MainWindow::BuildList(QWidget* parent) {
  // The header state is made on the view's own header and has it as parent, so the header's
  // lifetime bounds it.
  listView_ = new FileListView(parent);
  listView_->setModel(model_);
  QHeaderView* header = listView_->header();
  headerState_ = new ColumnHeaderState(header);
  // A header click reorders the catalogue inside a ReorderScope on the model. The scope's block
  // ends before the sort indicator is set to the controller's new sort column and direction. A
  // throw shows an error and skips the indicator.
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
    Guarded([&] {
      {
        ReorderScope announce(*model_);
        ctrl_->HeaderClicked(column, MouseButton::Left);
      }
      headerState_->ShowSortIndicator(ctrl_->SortColumn, ctrl_->SortDirection);
    });
  });
  connect(listView_, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    // The node's expanded flag follows the view, so ExpandOpenNodes can reopen the node when its
    // rows are inserted again.
    if (CatalogueNode* n = model_->NodeOf(i)) n->expanded = true;
  });
  connect(listView_, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    if (CatalogueNode* n = model_->NodeOf(i)) n->expanded = false;
  });
  // Entries that arrive open (a folder read by "Add Folder") are shown open.
  connect(model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex& parent, int first, int last) {
            // Only insertions at the top level are handled; ExpandOpenNodes walks the open
            // descendants of those rows itself.
            if (!parent.isValid()) ExpandOpenNodes(first, last);
          });
  connect(listView_, &FileListView::toggleChecksRequested, this,
          [this] { ToggleSelectedChecks(); });
  connect(listView_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowRowMenu(at); });
  // The header needs its own context menu policy; the view's custom policy does not cover the
  // header widget.
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowHeaderMenu(at); });
  // The status bar follows every change of the list.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { ScheduleStatus(); });
  connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { ScheduleStatus(); });
  connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { ScheduleStatus(); });
  connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { ScheduleStatus(); });
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { ScheduleStatus(); });
  // Drops on the list are the window's drops.
  listViewport_ = listView_->viewport();
  listViewport_->setAcceptDrops(true);
  // The viewport accepts drops itself, so without this filter a drop on the list would not reach
  // the window's drop handlers.
  listViewport_->installEventFilter(this);
}

// Every menu action is made here; a new command adds one line to the table.
void MainWindow::CreateMenuActions() {
  std::vector<MenuOfItems> menus = {
      {"menuFile",
       "&File",
       {
           {"actAddFiles",
            "&Add File(s)...",
            {QKeySequence::Open},
            "Choose files to add to the list",
            [this] { AddFiles(); }},
           {"actAddFolder",
            "Add &Folder...",
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
            "Choose a folder to add with everything in it",
            [this] { AddFolder(); }},
           {},
           {"actApply",
            "A&pply Changes",
            {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_Return),
             QKeySequence(Qt::CTRL | Qt::Key_Enter)},
            "Write the new times of every checked entry to its file or folder",
            [this] { ApplyPreviews(); }},
           {"actClear",
            "&Clear List",
            {},
            "Remove every entry from the list",
            [this] { ClearList(); }},
           {},
           {"actQuit",
            "&Quit",
            {QKeySequence(Qt::CTRL | Qt::Key_Q)},
            "Close Stampwright",
            [this] { ExitProgram(); }},
       }},
      {"menuEdit",
       "Ed&it",
       {
           // Stepping back through earlier applies comes with the undo history.
           {"UndoLastApply1",
            "&Undo Last Apply",
            {QKeySequence(Qt::CTRL | Qt::Key_Z)},
            "Set back the times that the last apply replaced",
            [this] { UndoLastApply(); }},
           {},
           {"actCheckAll",
            "Check &All",
            {},
            "Check every entry at every depth",
            [this] { SetAllChecked(true); }},
           {"actUncheckAll",
            "U&ncheck All",
            {},
            "Uncheck every entry at every depth",
            [this] { SetAllChecked(false); }},
           {"actCheckSelected",
            "C&heck Selected with Children",
            {},
            "Check the selected rows and everything below them",
            [this] { SetSelectedChecked(true); }},
           {"actUncheckSelected",
            "Unchec&k Selected with Children",
            {},
            "Uncheck the selected rows and everything below them",
            [this] { SetSelectedChecked(false); }},
           {},
           {"actRemoveSelected",
            "&Remove Selected Rows",
            {QKeySequence(Qt::Key_Delete)},
            "Take the selected rows, and everything below them, off the list; the files stay as "
            "they are",
            [this] { RemoveSelectedRows(); }},
       }},
      {"menuChange",
       "Chan&ge",
       {
           {"actSimpleChange",
            "&Simple Change...",
            {},
            "Give the checked entries fixed dates and times",
            [this] { SimpleChange(); }},
           {"actPieceChange",
            "&Piece Change...",
            {},
            "Shift the times of the checked entries by years, months, days, hours, minutes or "
            "seconds",
            [this] { ShiftTimes(); }},
           {"actCopyOtherDate",
            "Copy From &Other Date...",
            {},
            "Give each checked entry one of its own times in place of another",
            [this] { CopyOtherTime(); }},
           {"actCopyRelated",
            "Copy From &Related Files...",
            {},
            "Copy the times of the same-named files, or of the files at the same place, in "
            "another folder",
            [this] { CopyRelated(); }},
           {"actFromFileDate",
            "From File &Date...",
            {},
            "Give the checked entries the dates their photos, videos or file names state",
            [this] { FromFileDate(); }},
       }},
      {"menuView", "&View", {}},
      {"menuHelp",
       "&Help",
       {
           {"Help1",
            "&Contents",
            {QKeySequence::HelpContents},
            "Open the program's web site",
            [this] { ShowHelp(); }},
           {"m1", "&About", {}, "Show the program's version and web site", [this] { ShowAbout(); }},
       }},
  };
  // menuActions_ keeps the actions AddMenus made, so that MenuAction can find them by object name
  // for the row menu.
  menuActions_ = AddMenus(*menuBar(), *this, menus);

  // View: which columns are shown; the header's context menu offers the same.
  QMenu* view = menuBar()->findChild<QMenu*>(QStringLiteral("menuView"));
  // The View menu is found by its object name and used without a check, so the table must keep an
  // entry named "menuView".
  columnsMenu_ = view->addMenu(QStringLiteral("&Columns"));
  columnsMenu_->setObjectName(QStringLiteral("menuColumns"));
  // The menu is filled again each time it opens, so it shows the header as it is at that moment.
  connect(columnsMenu_, &QMenu::aboutToShow, this, [this] { FillColumnsMenu(*columnsMenu_); });
}

void MainWindow::FillColumnsMenu(QMenu& menu) {
  // Clearing deletes the menu's own actions, and their connections with them, before the columns
  // are listed again.
  menu.clear();
  QHeaderView* header = listView_->header();
  int shown = 0;
  // Counts the columns now shown, for the rule that the last shown column cannot be hidden.
  for (int i = 0; i < header->count(); ++i) shown += header->isSectionHidden(i) ? 0 : 1;
  // In display order, as the header shows them.
  for (int position = 0; position < header->count(); ++position) {
    const int column = header->logicalIndex(position);
    QAction* action =
        menu.addAction(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    action->setObjectName(QStringLiteral("actColumn%1").arg(column));
    action->setCheckable(true);
    action->setChecked(!header->isSectionHidden(column));
    // The last column shown stays: a list without columns could not be brought back.
    action->setEnabled(header->isSectionHidden(column) || shown > 1);
    connect(action, &QAction::toggled, this, [this, column](bool on) {
      // The whole visibility vector is rebuilt from the header with only this column changed, so
      // ApplyVisibility can give a column shown again its remembered width.
      std::vector<bool> visible;
      const QHeaderView* h = listView_->header();
      for (int i = 0; i < h->count(); ++i)
        visible.push_back(i == column ? on : !h->isSectionHidden(i));
      headerState_->ApplyVisibility(visible);
    });
  }
  // Columns an older configuration does not describe: chosen, they join the list and the
  // configuration saved at close.
  std::vector<ColumnKind> toAdd;
  // If listing these columns throws, an error is shown and the menu simply has no entries for
  // added columns.
  Guarded([&] { toAdd = ctrl_->ColumnsToAdd(); });
  if (!toAdd.empty()) menu.addSeparator();
  for (const ColumnKind kind : toAdd) {
    // IndexOf(kind) picks the column's name and also numbers the action's object name.
    QAction* action = menu.addAction(FromCore(std::string(ColumnNames[IndexOf(kind)])));
    action->setObjectName(QStringLiteral("actAddColumn%1").arg(IndexOf(kind)));
    action->setCheckable(true);
    // Choosing one of these adds the column through AddColumn; the menu is built afresh the next
    // time it opens.
    connect(action, &QAction::triggered, this, [this, kind] { AddColumn(kind); });
  }
}

void MainWindow::InitColumns() {
  // An exception is kept as the build's error, the same as an error that BuildColumns reports
  // itself.
  BuiltColumns built;
  try {
    // Columns that cannot be built from the file are the built-in default's.
    built = config_->BuildColumns();
  } catch (const std::exception& e) {
    built.error = e.what();
  }
  // Only the first start problem is kept, and the store's own problem, when there is one, comes
  // before the build error.
  if (!built.error.empty() && startProblem_.empty())
    startProblem_ = config_->Problem() ? config_->Problem()->Message() : built.error;
  std::vector<ModelColumn> columns;
  for (const ColumnDescription& d : built.columns)
    columns.push_back({FromCore(d.caption), d.kind, QtAlignment(d.alignment)});
  // The model gets its columns before the header state sets them up, because ApplyColumns needs
  // one header section per column.
  model_->SetColumns(std::move(columns));

  headerState_->ApplyColumns(built.columns);
  // Built-in widths are then widened to fit the fonts; FitBuiltInWidth never narrows a column.
  FitBuiltInWidths(built.columns);
}

void MainWindow::FitBuiltInWidths(const std::vector<ColumnDescription>& columns) {
  for (std::size_t i = 0; i < columns.size(); ++i) FitBuiltInWidth(static_cast<int>(i), columns[i]);
}

void MainWindow::FitBuiltInWidth(int column, const ColumnDescription& c) {
  // Only a column still at its built-in width is fitted; a width that differs from the built-in
  // one is left as it is.
  if (BuiltInColumnWidth(c.caption) != c.width) return;
  // Room beside a cell's text: the item's margins and the grid line.
  const QFontMetrics cellFont = listView_->fontMetrics();
  // Room beside a cell's text: the style's focus-frame margin plus 1 on each side, the same margin
  // GridDelegate uses, plus 4. Example: a metric of 2 gives 2·3 + 4 = 10 pixels.
  const int cellMargin =
      2 * (listView_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, listView_) + 1) +
      4;
  // Beside a caption: the section's padding and the sort indicator.
  const QFontMetrics headerFont = listView_->header()->fontMetrics();
  // Room beside a caption: 8 for the padding plus twice the font height for the sort indicator;
  // with a font 13 pixels high that is 34.
  const int captionMargin = 8 + 2 * headerFont.height();
  int width = headerFont.horizontalAdvance(FromCore(c.caption)) + captionMargin;
  // The widest of the caption and every sample cell text decides the width that Widen is given.
  for (const std::string& text : WidestCellTexts(c.kind, settings_))
    width = std::max(width, cellFont.horizontalAdvance(FromCore(text)) + cellMargin);
  headerState_->Widen(column, width);
}

void MainWindow::AddColumn(ColumnKind kind) {
  Guarded([&] {
    // The controller adds the column to the configuration first; if that throws, the model and the
    // header stay unchanged.
    const ColumnDescription added = ctrl_->AddColumn(kind);
    model_->AppendColumn({FromCore(added.caption), added.kind, QtAlignment(added.alignment)});
    // The model's AppendColumn has just added the header's last section, so count() - 1 is the new
    // column, the one headerState_->AppendColumn sizes.
    const int column = listView_->header()->count() - 1;
    headerState_->AppendColumn(added.width);
    FitBuiltInWidth(column, added);
  });
}

std::vector<ColumnLayout> MainWindow::CurrentColumnLayout() const {
  return headerState_->CurrentLayout();
}

void MainWindow::ExpandOpenNodes(int firstTop, int lastTop) {
  std::vector<const CatalogueNode*> open;
  // Collects the open nodes among the inserted top rows. A stack then expands them depth first,
  // pushing only open children, so the subtree of a closed folder is never walked.
  for (int row = firstTop; row <= lastTop; ++row) {
    const CatalogueNode* node = model_->NodeOf(model_->index(row, 0));
    if (node != nullptr && node->expanded) open.push_back(node);
  }
  while (!open.empty()) {
    const CatalogueNode* node = open.back();
    open.pop_back();
    // A child is pushed only after its parent has been taken off the stack, so each parent is
    // expanded before any of its children.
    listView_->expand(model_->IndexOf(*node));
    for (const auto& child : node->Children())
      if (child->expanded) open.push_back(child.get());
  }
}

void MainWindow::SortList() {
  // The sort runs inside a ReorderScope on the model, as the header click's reorder does.
  ReorderScope announce(*model_);
  ctrl_->SortTree();
}

QString MainWindow::StartFolder() const {
  // The last folder is used only while it still exists; otherwise the chooser starts in the home
  // folder.
  return !lastFolder_.isEmpty() && QDir(lastFolder_).exists() ? lastFolder_ : QDir::homePath();
}

QToolButton* MainWindow::Button(const QString& objectName) const {
  // Null when no tool button has that object name.
  return findChild<QToolButton*>(objectName);
}

QAction* MainWindow::MenuAction(const QString& objectName) const {
  // A linear search over the menu actions; null when no action has that name.
  for (QAction* a : menuActions_)
    if (a->objectName() == objectName) return a;
  return nullptr;
}

void MainWindow::ShowError(const QString& text) { ask_.showMessage(this, text); }

// Every exception is turned into a message, so none leaves a slot or a command into Qt's event
// loop; an exception not derived from std::exception gets a fixed text.
void MainWindow::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowError(QStringLiteral("The command failed for a reason that could not be told."));
  }
}

void MainWindow::ApplyColours() {
  const ListColours colours = ListColoursFor(palette());
  // The colours are worked out again from the current palette and handed to the model, the list
  // and the mode bar.
  model_->SetCheckedRowColour(colours.checkedRow);
  listView_->SetColours(colours);
  modeBar_->SetColours(colours);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A palette change of the window or of the whole application recolours the list at once.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
    ApplyColours();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The placement below runs only on the first show, not each time the window is shown again.
  if (shown_) return;
  shown_ = true;
  // Where it was when the program last closed, if that is still on a screen; else centred.
  const QRect saved =
      place_ ? QRect(place_->left, place_->top, place_->width, place_->height) : QRect();
  bool onScreen = false;
  for (const QScreen* screen : QGuiApplication::screens())
    onScreen = onScreen || (saved.isValid() && screen->availableGeometry().intersects(saved));
  if (onScreen) {
    move(saved.topLeft());
  } else if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // Centres the frame on the available area of the window's screen.
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
  // Maximizing comes after the move, so the place the window returns to is the saved one.
  if (place_ && place_->maximized) setWindowState(windowState() | Qt::WindowMaximized);
  if (!startProblem_.empty()) {
    const QString text = FromCore(startProblem_) +
                         QStringLiteral("\n\nThe built-in default columns are used for this run.");
    // Cleared so the problem is shown only once, and shown from the event loop after the window
    // has appeared.
    startProblem_.clear();
    QTimer::singleShot(0, this, [this, text] { ShowError(text); });
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Entries with new times that are not applied yet let the user cancel the close.
  if (!ConfirmLosingPreviews(QStringLiteral("Quit anyway?"))) {
    event->ignore();
    return;
  }
  // The flag keeps the place and the layout from being saved twice if more than one close is
  // accepted.
  if (!layoutSaved_) {
    layoutSaved_ = true;
    Guarded([&] {
      // The place goes into the root of the controller's column store, then the column layout is
      // saved; a throw shows an error, but the close goes on.
      WriteWindowPlace(ctrl_->ColumnStore().Root(), CurrentPlace());
      ctrl_->SaveColumnLayout(CurrentColumnLayout());
    });
  }
  wait_->ShowWaitWindow(false);
  QMainWindow::closeEvent(event);
}

// ---- Commands ----

void MainWindow::AddFiles() {
  const QStringList files = ask_.chooseFiles(this, StartFolder());
  if (files.isEmpty()) return;
  // The folder of the first chosen file becomes the next start folder.
  lastFolder_ = QFileInfo(files.front()).absolutePath();
  // A few chosen files are read at once, without the wait window.
  Guarded([&] {
    // A path already in the list is not added again.
    PathsRead read = ReadPaths(PathsNotListed(catalogue_, PathList(files)), settings_);
    AttachPaths(catalogue_, read);
  });
}

void MainWindow::AddFolder() {
  const QString folder = ask_.chooseFolder(this, StartFolder());
  if (!folder.isEmpty()) {
    lastFolder_ = folder;
    // Folder reads show this wait text; dropped paths and command-line paths keep whatever text
    // the wait window already has.
    wait_->SetWaitText(QStringLiteral("Loading info.."));
    ReadAndAttach({folder});
  }
  // Also after a cancelled dialog or a cancelled read, the list is sorted.
  Guarded([&] { SortList(); });
}

void MainWindow::AddDroppedPaths(const QStringList& paths) {
  if (!paths.isEmpty()) ReadAndAttach(paths);
}

void MainWindow::ReadAndAttach(const QStringList& paths) {
  // Every item is read off the GUI thread, then all are added in the order given in one update.
  // Cancel adds nothing.
  Guarded([&] {
    // A path already in the list, at any depth, is not added again.
    const std::vector<std::string> bytes = PathsNotListed(catalogue_, PathList(paths));
    // When every path is already listed, nothing is read and no wait window appears.
    if (bytes.empty()) return;
    PathsRead read;
    // Run reports a cancel by the user, and read.cancelled a read that stopped itself; in either
    // case nothing is attached.
    const bool cancelled = BackgroundWork::Run(
        *wait_,
        [&](const ProgressCallback& progress) { read = ReadPaths(bytes, settings_, progress); },
        ItemCounter(settings_));
    if (cancelled || read.cancelled) return;
    AttachPaths(catalogue_, read);
    std::string problems;
    // Each path's problems are described, and the non-empty descriptions are joined with newlines
    // into one message.
    for (const PathRead& one : read.paths) {
      const std::string p = DescribeReadProblems(one.summary);
      if (!p.empty()) problems += (problems.empty() ? "" : "\n") + p;
    }
    if (!problems.empty()) ShowError(FromCore(problems));
  });
}

void MainWindow::ClearList() {
  if (!ConfirmLosingPreviews(QStringLiteral("Clear the list anyway?"))) return;
  catalogue_.Clear();
}

bool MainWindow::ConfirmLosingPreviews(const QString& question) {
  // With nothing pending no question is asked. Example: 3 pending entries give "3 entries have new
  // times that are not applied yet." followed by the question, with the number grouped by the
  // regional settings.
  const std::size_t pending = CountEntries(catalogue_).pending;
  if (pending == 0) return true;
  const QString text =
      (pending == 1 ? QStringLiteral("1 entry has new times that are not applied yet.")
                    : QStringLiteral("%1 entries have new times that are not applied yet.")
                          .arg(FromCore(GroupedNumber(pending, settings_)))) +
      QLatin1Char(' ') + question;
  return ask_.confirm(this, text);
}

void MainWindow::SetAllChecked(bool checked) {
  // The mode bar's check-all box is set to match before every entry in the catalogue is checked or
  // unchecked.
  CheckAllBox()->setChecked(checked);
  CheckAll(catalogue_, checked);
}

std::vector<CatalogueNode*> MainWindow::SelectedNodes() const {
  std::vector<CatalogueNode*> nodes;
  // selectedRows(0) gives one index per fully selected row, in column 0, so each row counts once
  // however many of its cells are selected.
  for (const QModelIndex& i : listView_->selectionModel()->selectedRows(0))
    if (CatalogueNode* n = model_->NodeOf(i)) nodes.push_back(n);
  return nodes;
}

void MainWindow::SetSelectedChecked(bool checked) {
  SetCheckedWithChildren(catalogue_, SelectedNodes(), checked);
}

void MainWindow::ToggleSelectedChecks() { ToggleChecked(catalogue_, SelectedNodes()); }

void MainWindow::RemoveSelectedRows() { model_->RemoveNodes(SelectedNodes()); }

void MainWindow::OpenContainingFolder() {
  const CatalogueNode* node = model_->NodeOf(listView_->currentIndex());
  if (node == nullptr) return;
  // The entry's path bytes are decoded as a file name, and the folder opened is the parent of that
  // path.
  const QString path = QFile::decodeName(QByteArray::fromStdString(node->entry.FullPath()));
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void MainWindow::ShowRowMenu(const QPoint& at) {
  // A right click below the last row shows no menu.
  if (!listView_->indexAt(at).isValid()) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("RowMenu"));
  // The row menu reuses the Edit menu's own action objects, so their shortcuts and enabled state
  // are the same in both places.
  for (const char* name : {"actCheckSelected", "actUncheckSelected", "actRemoveSelected"})
    menu.addAction(MenuAction(QString::fromLatin1(name)));
  menu.addSeparator();
  QAction* open = menu.addAction(QStringLiteral("Open Containing &Folder"));
  open->setObjectName(QStringLiteral("actOpenFolder"));
  connect(open, &QAction::triggered, this, [this] { OpenContainingFolder(); });
  // The click comes in viewport coordinates and is mapped to the screen for the menu.
  ask_.runMenu(menu, listView_->viewport()->mapToGlobal(at));
}

void MainWindow::ShowHeaderMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("HeaderMenu"));
  FillColumnsMenu(menu);
  // The click comes in header coordinates and is mapped to the screen for the menu.
  ask_.runMenu(menu, listView_->header()->mapToGlobal(at));
}

void MainWindow::ScheduleStatus() {
  // At most one update is queued. The flag is cleared inside the callback before counting, so a
  // change made during the update queues another.
  if (statusScheduled_) return;
  statusScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    statusScheduled_ = false;
    UpdateStatus();
  });
}

void MainWindow::UpdateStatus() {
  const CatalogueCounts counts = CountEntries(catalogue_);
  statusPanel_->setText(
      FromCore(ListCountsText(counts.entries, counts.checked, counts.pending, settings_)));
}

QString MainWindow::StatusText() const { return statusPanel_->text(); }

void MainWindow::ExitProgram() { close(); }

void MainWindow::ApplyPreviews() {
  Guarded([&] {
    // The snapshot is taken on the GUI thread, written in the background, and then finished and
    // reported here.
    const ApplySnapshot snapshot = ctrl_->TakeApplySnapshot();
    ApplyResult result;
    // The controller records the undo journal before it writes anything; a journal that cannot
    // be written ends the command here, with nothing written.
    BackgroundWork::Run(
        *wait_,
        [&](const ProgressCallback& progress) {
          // Run's own cancel result is not used; the report and the warning go by
          // result.cancelled.
          result = ctrl_->WriteApplySnapshot(snapshot, progress);
        },
        ItemCounter(settings_));
    // FinishApply runs after every write that returns, including a cancelled one, before the
    // report is made.
    ctrl_->FinishApply(snapshot, result);
    ApplyReportView report;
    report.text = FromCore(ApplyReportWithOutcome(snapshot, result, settings_));
    for (const std::string& line : ApplyFailureLines(snapshot, result))
      report.failures << FromCore(line);
    // The report is shown as a warning when any entry failed or the write was cancelled.
    report.warning = !report.failures.isEmpty() || result.cancelled;
    ask_.showReport(this, report);
  });
}

void MainWindow::UndoLastApply() {
  Guarded([&] {
    // One apply at a time, newest first, each after the user has seen which one it is.
    // (Without one, the undo below says why there is nothing to undo.)
    const std::optional<HistoryItem> next = ctrl_->NextUndo();
    // With nothing to undo, no question is asked and UndoJournalFile runs with an empty optional;
    // FinishUndo's text then says why.
    if (next) {
      const QString question = FromCore("Undo " + ApplyDescription(*next, settings_) +
                                        "? The times its entries had before it are written back.");
      if (!ask_.confirm(this, question)) return;
    }
    UndoRun run;
    BackgroundWork::Run(
        *wait_,
        [&](const ProgressCallback& progress) { run = ctrl_->UndoJournalFile(progress, next); },
        ItemCounter(settings_));
    // The outcome text from FinishUndo is shown in every case that gets this far.
    ShowError(FromCore(ctrl_->FinishUndo(run)));
  });
}

// Runs when the mode bar's check-all box changes, and checks or unchecks every entry to match the
// box.
void MainWindow::CheckAllToggled() { CheckAll(catalogue_, CheckAllBox()->isChecked()); }

template <typename Dialog>
void MainWindow::StartCreateTime(Dialog& dialog) {
  // Each change dialog's creation-time option starts from how far the checked entries can take a
  // creation time, and comes with a note about it.
  const CreationTimeReach reach = ctrl_->CheckedCreationTimeReach();
  dialog.StartCreateTime(CreateTimeStartsChecked(reach), FromCore(CreateTimeNote(reach)));
}

void MainWindow::SimpleChange() {
  // The settings are copied into the lambda, so the row text the dialog asks for depends on
  // nothing in the window.
  const RegionalSettings settings = settings_;
  SimpleChangeDialog dialog(
      settings, [settings](const LocalDateTime& t) { return SimpleChangeRowText(t, t, settings); });
  StartCreateTime(dialog);
  if (ask_.runDialog(dialog) != QDialog::Accepted) return;
  Guarded([&] {
    // A picked time in the hour that repeats when the clocks go back is taken at its first pass.
    const std::string note = ctrl_->SimpleChange(dialog.GetTakePart(), dialog.GetTexts());
    // A non-empty note from the controller is shown as a message.
    if (!note.empty()) ShowError(FromCore(note));
  });
}

void MainWindow::ShiftTimes() {
  ShiftTimesDialog dialog;
  // Messages from inside the dialog go through the same hook as the window's own messages.
  dialog.SetMessageSink(
      [this](QWidget* parent, const QString& text) { ask_.showMessage(parent, text); });
  // Amounts are checked before the dialog closes, so a typing slip keeps it open.
  dialog.SetAcceptCheck([](const ShiftTimesDialog& d) -> QString {
    // Only the kinds to be taken are checked. The first bad amount's error, naming its kind, keeps
    // the dialog open, and an empty string lets it close.
    const PerKind<bool> take = d.GetTakePart();
    const PerKind<KindShift> shifts = d.GetShifts();
    for (const TimeKind kind : kTimeKinds) {
      if (!take[kind]) continue;
      try {
        ParsePieces(shifts[kind].pieces, shifts[kind].plus);
      } catch (const PieceAmountError& e) {
        return QString::fromUtf8(e.WithKind(kind).what());
      }
    }
    return {};
  });
  StartCreateTime(dialog);
  if (ask_.runDialog(dialog) != QDialog::Accepted) return;
  Guarded([&] {
    // A result that landed in the hour skipped when the clocks go forward was moved past it.
    const std::string note = ctrl_->PieceChange(dialog.GetTakePart(), dialog.GetShifts());
    if (!note.empty()) ShowError(FromCore(note));
  });
}

void MainWindow::CopyOtherTime() {
  CopyOtherTimeDialog dialog;
  StartCreateTime(dialog);
  if (ask_.runDialog(dialog) != QDialog::Accepted) return;
  Guarded([&] { ctrl_->CopyFromOtherDate(dialog.GetTakePart(), dialog.GetSources()); });
}

void MainWindow::CopyRelated() {
  CopyRelatedDialog dialog;
  dialog.SetFolderChooser([this](QWidget* parent) {
    const QString folder = ask_.chooseFolder(parent, StartFolder());
    // A folder chosen from inside the dialog also becomes the next start folder, as in AddFolder.
    if (!folder.isEmpty()) lastFolder_ = folder;
    return folder;
  });
  dialog.SetMessageSink(
      [this](QWidget* parent, const QString& text) { ask_.showMessage(parent, text); });
  StartCreateTime(dialog);
  if (ask_.runDialog(dialog) != QDialog::Accepted) return;
  const PerKind<bool> take = dialog.GetTakePart();
  if (!AnyKind(take)) return;  // nothing to copy: no search either
  Guarded([&] {
    const std::string folder = dialog.GetFolder();
    const RelatedMatchRule rule = dialog.GetMatchRule();
    // The search runs off the GUI thread; the list cannot change meanwhile, as the wait window
    // takes all input.
    RelatedSearch search;
    // The wait text is swapped for the search and put back on every way out, including a throw,
    // which is rethrown to Guarded.
    const QString before = wait_->WaitText();
    wait_->SetWaitText(QStringLiteral("Searching for related files.."));
    bool cancelled = false;
    try {
      cancelled = BackgroundWork::Run(
          *wait_,
          [&](const ProgressCallback& progress) {
            search = ctrl_->SearchRelatedFiles(folder, rule, progress);
          },
          ItemCounter(settings_));
    } catch (...) {
      wait_->SetWaitText(before);
      throw;
    }
    wait_->SetWaitText(before);
    // Cancelled by the user or stopped by the search itself: nothing is copied.
    if (cancelled || search.cancelled) return;
    const RelatedFilesResult result = ctrl_->FinishCopyFromRelatedFiles(take, std::move(search));
    // The finish reports which columns to show; ApplyVisibility gives each column shown again its
    // remembered width.
    headerState_->ApplyVisibility(result.columnShown);
    if (!result.columnProblem.empty()) ShowError(FromCore(result.columnProblem));
    if (!result.searchNote.empty()) ShowError(FromCore(result.searchNote));
  });
}

void MainWindow::FromFileDate() {
  FromFileDateDialog dialog;
  dialog.SetMessageSink(
      [this](QWidget* parent, const QString& text) { ask_.showMessage(parent, text); });
  StartCreateTime(dialog);
  if (ask_.runDialog(dialog) != QDialog::Accepted) return;
  Guarded([&] {
    const PerKind<bool> take = dialog.GetTakePart();
    // With no kind to take, nothing is read and the wait text stays as it was.
    if (!AnyKind(take)) return;
    const ContentDateOptions options = dialog.GetOptions();
    // The snapshot is taken on the GUI thread and handed to the search that runs in the
    // background.
    const ContentDateSnapshot snapshot = ctrl_->TakeContentDateSnapshot();
    ContentDateSearch search;
    wait_->SetWaitText(QStringLiteral("Reading dates.."));
    const bool cancelled = BackgroundWork::Run(
        *wait_,
        [&](const ProgressCallback& progress) {
          search = ctrl_->SearchContentDates(snapshot, options, progress);
        },
        ItemCounter(settings_));
    // A cancel asked for changes nothing, also when the reading had just ended.
    if (cancelled) search.cancelled = true;
    const DatesFromContentsResult result = ctrl_->FinishDatesFromContents(take, snapshot, search);
    // The report is shown after every finished read, a cancelled one included.
    ShowError(FromCore(DatesFromContentsReport(result)));
  });
}

void MainWindow::ShowAbout() {
  AboutBox about(this);
  // The About box's result is not needed.
  ask_.runDialog(about);
}

void MainWindow::ShowHelp() { OpenWebSite(); }

// ---- Drops, anywhere on the window ----

namespace {

bool HasLocalFiles(const QMimeData* mime) {
  // A drag with no URLs, or with only remote ones, is not accepted.
  if (mime == nullptr || !mime->hasUrls()) return false;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) return true;
  return false;
}

QStringList LocalFiles(const QMimeData* mime) {
  QStringList paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Accepting both the enter and every move keeps the drop cursor while the drag crosses the
  // window.
  if (HasLocalFiles(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (HasLocalFiles(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (!HasLocalFiles(event->mimeData())) return;
  event->acceptProposedAction();
  // The paths are taken out now and captured by value, since the drop's data is not kept once the
  // event has been handled.
  const QStringList paths = LocalFiles(event->mimeData());
  // Handled after the drop has ended, so the source is not kept waiting.
  QTimer::singleShot(0, this, [this, paths] { AddDroppedPaths(paths); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Drag and drop events on the list's viewport go to the window's own handlers and are consumed,
  // so the view never handles them; other events and other objects go on as usual.
  if (listViewport_ != nullptr && watched == listViewport_) {
    switch (event->type()) {
      case QEvent::DragEnter:
        dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        return true;
      case QEvent::DragMove:
        dragMoveEvent(static_cast<QDragMoveEvent*>(event));
        return true;
      case QEvent::Drop:
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace stampwright::gui
