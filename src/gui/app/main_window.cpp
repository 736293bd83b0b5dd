#include "gui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/catalogue/add_files.h"
#include "core/catalogue/apply_changes.h"
#include "core/catalogue/apply_journal.h"
#include "core/catalogue/check_all.h"
#include "core/catalogue/count_text.h"
#include "core/catalogue/locale_patterns.h"
#include "core/catalogue/undo_history.h"
#include "core/changers/related_files.h"
#include "core/changers/shift_amounts.h"
#include "core/changers/simple_change_row.h"
#include "generated/version.h"
#include "gui/app/background_work.h"
#include "gui/app/command_icons.h"
#include "gui/app/grid_delegate.h"
#include "gui/changers/copy_other_time_dialog.h"
#include "gui/changers/copy_related_dialog.h"
#include "gui/changers/from_file_date_dialog.h"
#include "gui/changers/shift_times_dialog.h"
#include "gui/changers/simple_change_dialog.h"
#include "gui/ui/about_box.h"
#include "gui/ui/dialog_parts.h"
#include "gui/ui/links.h"
#include "gui/ui/wait_window.h"

namespace stampwright::gui {

namespace {

const QColor kBarColour(239, 243, 255);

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

// The wait window's live count of the items long work has handled.
BackgroundWork::CountText ItemCounter(const RegionalSettings& settings) {
  return [&settings](std::size_t n) { return FromCore(ItemCountText(n, settings)); };
}

}  // namespace

// The model's questions about cells, answered by the controller.
class MainWindow::Cells : public CellSource {
 public:
  explicit Cells(ListController& ctrl) : ctrl_(ctrl) {}
  std::string Text(ColumnKind kind, const FileEntry& entry) const override {
    return ctrl_.CellText(kind, &entry);
  }
  CellShade Shade(const CatalogueNode& node, int column) const override {
    return ShadeOf(ctrl_.CellBackgroundAt(node, column));
  }

 private:
  ListController& ctrl_;
};

MainWindow::MainWindow(Options options, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      settings_(options_.settings ? *options_.settings : ReadRegionalSettings()) {
  setObjectName(QStringLiteral("TFMMain"));
  setFont(SmallFont(font()));
  ask_.chooseFiles = [](QWidget* p) { return QFileDialog::getOpenFileNames(p); };
  ask_.chooseFolder = [](QWidget* p) { return ChooseFolderFromTop(p); };
  ask_.runDialog = [](QDialog& d) { return d.exec(); };
  ask_.showMessage = [](QWidget* p, const QString& text) {
    QMessageBox::information(p, QApplication::applicationName(), text);
  };
  ask_.confirm = [](QWidget* p, const QString& question) {
    return QMessageBox::question(p, QApplication::applicationName(), question) == QMessageBox::Yes;
  };

  // Start-up: the controller over the list, the configuration, the columns from it.
  config_ = std::make_unique<ConfigStore>(options_.configFile.empty() ? ProgramConfigFileName()
                                                                      : options_.configFile);
  if (config_->Problem()) startProblem_ = config_->Problem()->Message();
  ctrl_ = std::make_unique<ListController>(catalogue_, settings_);
  ctrl_->ColumnConfig = config_.get();
  // Every apply that writes something joins the undo history shared with the command line.
  ctrl_->JournalFile = options_.journalFile;
  if (options_.journalFile.empty()) ctrl_->HistoryFolder = JournalFolder();
  cells_ = std::make_unique<Cells>(*ctrl_);
  model_ = new CatalogueModel(catalogue_, *cells_, this);
  wait_ = new WaitWindow(this);
  wait_->SetPlaceOver(this);

  setWindowTitle(QStringLiteral("Orvel Stampwright " STAMPWRIGHT_VERSION));
  BuildLayout();
  CreateMenuActions();
  InitColumns();
  setAcceptDrops(true);
}

MainWindow::~MainWindow() {
  delete wait_;
  // The view goes before the model it shows, and the model before the catalogue it observes.
  listViewport_->removeEventFilter(this);
  listViewport_ = nullptr;
  delete listView_;
  listView_ = nullptr;
  delete model_;
  model_ = nullptr;
}

void MainWindow::BuildLayout() {
  resize(934, 490);
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The command bar.
  auto* panel5 = new QWidget(central);
  panel5->setObjectName(QStringLiteral("Panel5"));
  panel5->setFixedHeight(44);
  struct Command {
    const char* name;
    const char* caption;
    const char* icon;
    QStyle::StandardPixmap fallback;
    void (MainWindow::*handler)();
  };
  const Command commands[] = {
      {"btnOpenFile", "&Add File(s)", "document-open", QStyle::SP_FileIcon, &MainWindow::AddFiles},
      {"btnOpenFolder", "A&dd Folder", "folder-open", QStyle::SP_DirOpenIcon,
       &MainWindow::AddFolder},
      {"SpeedButton1", "Clear File(s)", "edit-clear", QStyle::SP_DialogResetButton,
       &MainWindow::ClearList},
      {"btnApply", "Apply &Change", "dialog-ok-apply", QStyle::SP_DialogApplyButton,
       &MainWindow::ApplyPreviews},
      {"SpeedButton2", "&Exit", "application-exit", QStyle::SP_DialogCloseButton,
       &MainWindow::ExitProgram},
  };
  int left = 2;
  for (const Command& c : commands) {
    auto* b = new QToolButton(panel5);
    b->setObjectName(QString::fromLatin1(c.name));
    b->setText(QString::fromLatin1(c.caption));
    b->setIcon(ThemeIcon(c.icon, c.fallback));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setGeometry(left, 2, 113, 37);
    const auto handler = c.handler;
    connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    left += 118;
  }
  outer->addWidget(panel5);

  // The work area: the change-mode bar over the list.
  auto* panel2 = new QFrame(central);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setFrameShape(QFrame::Panel);
  panel2->setFrameShadow(QFrame::Sunken);
  auto* work = new QVBoxLayout(panel2);
  work->setContentsMargins(2, 2, 2, 2);
  work->setSpacing(0);

  auto* panel6 = new QWidget(panel2);
  panel6->setObjectName(QStringLiteral("Panel6"));
  panel6->setFixedHeight(47);
  panel6->setAutoFillBackground(true);
  QPalette barPalette = panel6->palette();
  barPalette.setColor(QPalette::Window, kBarColour);
  panel6->setPalette(barPalette);
  cbCheckAll_ = new QCheckBox(QStringLiteral("Check All"), panel6);
  cbCheckAll_->setObjectName(QStringLiteral("cbCheckAll"));
  cbCheckAll_->move(9, 13);
  cbCheckAll_->adjustSize();
  cbCheckAll_->setChecked(true);
  connect(cbCheckAll_, &QCheckBox::clicked, this, [this] { CheckAllToggled(); });
  const Command modes[] = {
      {"btnSimple", "Simple Change", "appointment-new", QStyle::SP_FileDialogDetailedView,
       &MainWindow::SimpleChange},
      {"btnPart", "Piece Change", "x-office-calendar", QStyle::SP_FileDialogListView,
       &MainWindow::ShiftTimes},
      {"btnOther", "Copy From Other Date", "edit-copy", QStyle::SP_FileDialogContentsView,
       &MainWindow::CopyOtherTime},
      {"btnFile", "Copy From Related Files", "edit-find", QStyle::SP_FileDialogToParent,
       &MainWindow::CopyRelated},
      {"btnDateFromFile", "From File Date", "camera-photo", QStyle::SP_FileDialogInfoView,
       &MainWindow::FromFileDate},
  };
  left = 80;
  for (const Command& c : modes) {
    auto* b = new QToolButton(panel6);
    b->setObjectName(QString::fromLatin1(c.name));
    b->setText(QString::fromLatin1(c.caption));
    b->setIcon(ThemeIcon(c.icon, c.fallback));
    b->setIconSize(QSize(36, 36));
    b->setToolTip(b->text());  // the caption can be cut where the desktop's font is wide
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setGeometry(left, 1, 167, 43);
    const auto handler = c.handler;
    connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    left += 166;
  }
  work->addWidget(panel6);

  // The file list.
  listView_ = new QTreeView(panel2);
  listView_->setObjectName(QStringLiteral("VT"));
  listView_->setModel(model_);
  listView_->setUniformRowHeights(true);
  listView_->setSelectionMode(QAbstractItemView::SingleSelection);
  listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView_->setSortingEnabled(false);  // a header click sorts the catalogue itself
  listView_->setFrameShape(QFrame::NoFrame);
  listView_->setItemDelegate(new GridDelegate(listView_));
  listView_->setMouseTracking(true);
  listView_->setAllColumnsShowFocus(true);
  QPalette listPalette = listView_->palette();
  listPalette.setColor(QPalette::Base, kBarColour);
  listView_->setPalette(listPalette);
  QHeaderView* header = listView_->header();
  header->setSectionsMovable(true);
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  header->setStretchLastSection(false);
  header->setDefaultSectionSize(120);
  header->setMinimumHeight(19);
  header->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: rgb(123, 170, 255); "
                     "border: 0px; border-right: 1px solid rgb(90, 130, 210); "
                     "border-bottom: 1px solid rgb(90, 130, 210); padding: 1px 4px; }"));
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
    Guarded([&] {
      {
        ReorderScope announce(*model_);
        ctrl_->HeaderClicked(column, MouseButton::Left);
      }
      ShowSortIndicator();
    });
  });
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
    const std::unique_ptr<QMenu> menu = MakeColumnMenu();
    menu->exec(listView_->header()->mapToGlobal(at));
  });
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (size > 0 && column >= 0 && static_cast<std::size_t>(column) < hiddenWidths_.size())
      hiddenWidths_[static_cast<std::size_t>(column)] = size;
  });
  connect(listView_, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    if (CatalogueNode* n = model_->NodeOf(i)) n->expanded = true;
  });
  connect(listView_, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    if (CatalogueNode* n = model_->NodeOf(i)) n->expanded = false;
  });
  // Entries that arrive open (a folder read by "Add Folder") are shown open.
  connect(model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid()) ExpandOpenNodes(first, last);
          });
  // Drops on the list are the window's drops.
  listViewport_ = listView_->viewport();
  listViewport_->setAcceptDrops(true);
  listViewport_->installEventFilter(this);
  work->addWidget(listView_, 1);
  outer->addWidget(panel2, 1);
  setCentralWidget(central);

  // The status bar: one panel, 700 pixels wide, nothing written into it.
  statusPanel_ = new QLabel(this);
  statusPanel_->setObjectName(QStringLiteral("SBPanel"));
  statusPanel_->setFixedWidth(700);
  statusBar()->setObjectName(QStringLiteral("SB"));
  statusBar()->setFixedHeight(19);
  statusBar()->addWidget(statusPanel_);
}

// Every menu action is made here; a new command adds one line to the table.
void MainWindow::CreateMenuActions() {
  struct MenuItem {
    const char* name;
    const char* caption;
    void (MainWindow::*handler)();
  };
  const MenuItem items[] = {
      {"m1", "About", &MainWindow::ShowAbout},
      {"Help1", "Help", &MainWindow::ShowHelp},
      {"UndoLastApply1", "Undo Last Apply", &MainWindow::UndoLastApply},
  };
  for (const MenuItem& item : items) {
    QAction* action = menuBar()->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    const auto handler = item.handler;
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    menuActions_.push_back(action);
  }
}

void MainWindow::InitColumns() {
  BuiltColumns built;
  try {
    // Columns that cannot be built from the file are the built-in default's.
    built = config_->BuildColumns();
  } catch (const std::exception& e) {
    built.error = e.what();
  }
  if (!built.error.empty() && startProblem_.empty())
    startProblem_ = config_->Problem() ? config_->Problem()->Message() : built.error;
  std::vector<ModelColumn> columns;
  for (const ColumnDescription& d : built.columns)
    columns.push_back({FromCore(d.caption), d.kind, QtAlignment(d.alignment)});
  model_->SetColumns(std::move(columns));

  QHeaderView* header = listView_->header();
  hiddenWidths_.assign(built.columns.size(), 0);
  // Widths first, then every column to its display position, leftmost first.
  for (std::size_t i = 0; i < built.columns.size(); ++i) {
    const int width = std::max(built.columns[i].width, 0);
    hiddenWidths_[i] = width;
    header->resizeSection(static_cast<int>(i), width);
  }
  std::vector<int> byPosition(built.columns.size(), -1);
  for (std::size_t i = 0; i < built.columns.size(); ++i) {
    const int p = built.columns[i].displayPosition;
    if (p >= 0 && static_cast<std::size_t>(p) < byPosition.size())
      byPosition[p] = static_cast<int>(i);
  }
  for (std::size_t p = 0; p < byPosition.size(); ++p) {
    if (byPosition[p] < 0) continue;
    header->moveSection(header->visualIndex(byPosition[p]), static_cast<int>(p));
  }
  for (std::size_t i = 0; i < built.columns.size(); ++i)
    header->setSectionHidden(static_cast<int>(i), !built.columns[i].shown);
}

void MainWindow::ApplyColumnVisibility(const std::vector<bool>& shown) {
  QHeaderView* header = listView_->header();
  for (std::size_t i = 0; i < shown.size() && static_cast<int>(i) < header->count(); ++i) {
    const int column = static_cast<int>(i);
    const bool wasHidden = header->isSectionHidden(column);
    header->setSectionHidden(column, !shown[i]);
    if (wasHidden && shown[i] && header->sectionSize(column) == 0)
      header->resizeSection(column, hiddenWidths_[i]);
  }
}

std::unique_ptr<QMenu> MainWindow::MakeColumnMenu() {
  auto menu = std::make_unique<QMenu>(this);
  menu->setObjectName(QStringLiteral("ColumnMenu"));
  const QHeaderView* header = listView_->header();
  int shownCount = 0;
  for (int i = 0; i < header->count(); ++i) shownCount += header->isSectionHidden(i) ? 0 : 1;
  // The columns as they stand, left to right.
  for (int position = 0; position < header->count(); ++position) {
    const int column = header->logicalIndex(position);
    const bool shown = !header->isSectionHidden(column);
    QAction* action =
        menu->addAction(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    action->setCheckable(true);
    action->setChecked(shown);
    action->setEnabled(!shown || shownCount > 1);
    connect(action, &QAction::toggled, this,
            [this, column](bool checked) { ShowColumn(column, checked); });
  }
  std::vector<ColumnKind> toAdd;
  Guarded([&] { toAdd = ctrl_->ColumnsToAdd(); });
  if (!toAdd.empty()) menu->addSeparator();
  for (const ColumnKind kind : toAdd) {
    QAction* action = menu->addAction(FromCore(std::string(ColumnNames[IndexOf(kind)])));
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, [this, kind](bool) { AddColumn(kind); });
  }
  return menu;
}

void MainWindow::ShowColumn(int column, bool shown) {
  std::vector<bool> visible;
  const QHeaderView* header = listView_->header();
  for (int i = 0; i < header->count(); ++i) visible.push_back(!header->isSectionHidden(i));
  if (column < 0 || static_cast<std::size_t>(column) >= visible.size()) return;
  visible[static_cast<std::size_t>(column)] = shown;
  ApplyColumnVisibility(visible);
}

void MainWindow::AddColumn(ColumnKind kind) {
  Guarded([&] {
    const ColumnDescription added = ctrl_->AddColumn(kind);
    model_->AppendColumn({FromCore(added.caption), added.kind, QtAlignment(added.alignment)});
    QHeaderView* header = listView_->header();
    const int column = header->count() - 1;
    hiddenWidths_.push_back(std::max(added.width, 0));
    header->resizeSection(column, hiddenWidths_.back());
    header->setSectionHidden(column, false);
  });
}

std::vector<ColumnLayout> MainWindow::CurrentColumnLayout() const {
  const QHeaderView* header = listView_->header();
  std::vector<ColumnLayout> layout;
  for (int i = 0; i < header->count(); ++i) {
    ColumnLayout c;
    c.shown = !header->isSectionHidden(i);
    c.width = c.shown ? header->sectionSize(i) : hiddenWidths_[static_cast<std::size_t>(i)];
    c.displayPosition = header->visualIndex(i);
    layout.push_back(c);
  }
  return layout;
}

void MainWindow::ExpandOpenNodes(int firstTop, int lastTop) {
  std::vector<const CatalogueNode*> open;
  for (int row = firstTop; row <= lastTop; ++row) {
    const CatalogueNode* node = model_->NodeOf(model_->index(row, 0));
    if (node != nullptr && node->expanded) open.push_back(node);
  }
  while (!open.empty()) {
    const CatalogueNode* node = open.back();
    open.pop_back();
    listView_->expand(model_->IndexOf(*node));
    for (const auto& child : node->Children())
      if (child->expanded) open.push_back(child.get());
  }
}

void MainWindow::ShowSortIndicator() {
  listView_->header()->setSortIndicator(
      ctrl_->SortColumn,
      ctrl_->SortDirection == SortOrder::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void MainWindow::SortList() {
  ReorderScope announce(*model_);
  ctrl_->SortTree();
}

QToolButton* MainWindow::Button(const QString& objectName) const {
  return findChild<QToolButton*>(objectName);
}

QAction* MainWindow::MenuAction(const QString& objectName) const {
  for (QAction* a : menuActions_)
    if (a->objectName() == objectName) return a;
  return nullptr;
}

void MainWindow::ShowError(const QString& text) { ask_.showMessage(this, text); }

void MainWindow::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowError(QStringLiteral("The command failed for a reason that could not be told."));
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
  if (!startProblem_.empty()) {
    const QString text = FromCore(startProblem_) +
                         QStringLiteral("\n\nThe built-in default columns are used for this run.");
    startProblem_.clear();
    QTimer::singleShot(0, this, [this, text] { ShowError(text); });
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!layoutSaved_) {
    layoutSaved_ = true;
    Guarded([&] { ctrl_->SaveColumnLayout(CurrentColumnLayout()); });
  }
  wait_->ShowWaitWindow(false);
  QMainWindow::closeEvent(event);
}

// ---- Commands ----

void MainWindow::AddFiles() {
  const QStringList files = ask_.chooseFiles(this);
  if (files.isEmpty()) return;
  Guarded([&] {
    UpdateBracket bracket(catalogue_);
    for (const QString& f : files) AddFileEntry(PathBytes(f), catalogue_, settings_);
  });
}

void MainWindow::AddFolder() {
  const QString folder = ask_.chooseFolder(this);
  Guarded([&] {
    if (!folder.isEmpty()) {
      wait_->SetWaitText(QStringLiteral("Loading info.."));
      FolderTree tree;
      const std::string path = PathBytes(folder);
      const bool cancelled = BackgroundWork::Run(
          *wait_,
          [&](const ProgressCallback& progress) {
            tree = ReadFolderTree(path, settings_, progress);
          },
          ItemCounter(settings_));
      if (!cancelled && !tree.summary.cancelled) {
        AttachFolderTree(catalogue_, tree);
        const std::string problems = DescribeReadProblems(tree.summary);
        if (!problems.empty()) ShowError(FromCore(problems));
      }
    }
  });
  // Also after a cancelled dialog or a cancelled read, the list is sorted.
  Guarded([&] { SortList(); });
}

void MainWindow::AddDroppedPaths(const QStringList& paths) {
  if (paths.isEmpty()) return;
  // Every dropped item is read off the GUI thread, then all are added in drop order in one
  // update. Cancel adds nothing.
  struct Item {
    std::optional<FileEntry> file;
    FolderTree folder;
    bool isFolder = false;
  };
  std::vector<Item> items(static_cast<std::size_t>(paths.size()));
  std::vector<std::string> bytes;
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const QFileInfo info(paths[i]);
    bytes.push_back(PathBytes(paths[i]));
    items[static_cast<std::size_t>(i)].isFolder = info.isDir() && !info.isSymLink();
  }
  Guarded([&] {
    std::size_t before = 0;
    const bool cancelled = BackgroundWork::Run(
        *wait_,
        [&](const ProgressCallback& progress) {
          const ProgressCallback overall = [&](std::size_t n) { return progress(before + n); };
          for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].isFolder) {
              items[i].folder = ReadFolderTree(bytes[i], settings_, overall);
              if (items[i].folder.summary.cancelled) return;
              before += items[i].folder.summary.entries;
            } else {
              items[i].file = ReadFileEntry(bytes[i], settings_);
              if (!progress(++before)) return;
            }
          }
        },
        ItemCounter(settings_));
    if (cancelled) return;
    UpdateBracket bracket(catalogue_);
    std::string problems;
    for (Item& item : items) {
      if (item.isFolder) {
        if (item.folder.summary.cancelled) return;
        AttachFolderTree(catalogue_, item.folder);
        const std::string p = DescribeReadProblems(item.folder.summary);
        if (!p.empty()) problems += (problems.empty() ? "" : "\n") + p;
      } else if (item.file) {
        catalogue_.AddTopLevel(std::move(*item.file));
      }
    }
    if (!problems.empty()) ShowError(FromCore(problems));
  });
}

void MainWindow::ClearList() { catalogue_.Clear(); }

void MainWindow::ExitProgram() { close(); }

void MainWindow::ApplyPreviews() {
  Guarded([&] {
    const ApplySnapshot snapshot = ctrl_->TakeApplySnapshot();
    ApplyResult result;
    // The controller records the undo journal before it writes anything; a journal that cannot
    // be written ends the command here, with nothing written.
    BackgroundWork::Run(
        *wait_,
        [&](const ProgressCallback& progress) {
          result = ctrl_->WriteApplySnapshot(snapshot, progress);
        },
        ItemCounter(settings_));
    ShowError(FromCore(ctrl_->FinishApply(snapshot, result)));
  });
}

void MainWindow::UndoLastApply() {
  Guarded([&] {
    // One apply at a time, newest first, each after the user has seen which one it is.
    // (Without one, the undo below says why there is nothing to undo.)
    const std::optional<HistoryItem> next = ctrl_->NextUndo();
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
    ShowError(FromCore(ctrl_->FinishUndo(run)));
  });
}

void MainWindow::CheckAllToggled() { CheckAll(catalogue_, cbCheckAll_->isChecked()); }

template <typename Dialog>
void MainWindow::StartCreateTime(Dialog& dialog) {
  const CreationTimeReach reach = ctrl_->CheckedCreationTimeReach();
  dialog.StartCreateTime(CreateTimeStartsChecked(reach), FromCore(CreateTimeNote(reach)));
}

void MainWindow::SimpleChange() {
  const RegionalSettings settings = settings_;
  SimpleChangeDialog dialog(
      settings, [settings](const LocalDateTime& t) { return SimpleChangeRowText(t, t, settings); });
  StartCreateTime(dialog);
  if (ask_.runDialog(dialog) != QDialog::Accepted) return;
  Guarded([&] {
    // A picked time in the hour that repeats when the clocks go back is taken at its first pass.
    const std::string note = ctrl_->SimpleChange(dialog.GetTakePart(), dialog.GetTexts());
    if (!note.empty()) ShowError(FromCore(note));
  });
}

void MainWindow::ShiftTimes() {
  ShiftTimesDialog dialog;
  dialog.SetMessageSink(
      [this](QWidget* parent, const QString& text) { ask_.showMessage(parent, text); });
  // Amounts are checked before the dialog closes, so a typing slip keeps it open.
  dialog.SetAcceptCheck([](const ShiftTimesDialog& d) -> QString {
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
  dialog.SetFolderChooser([this](QWidget* parent) { return ask_.chooseFolder(parent); });
  dialog.SetMessageSink(
      [this](QWidget* parent, const QString& text) { ask_.showMessage(parent, text); });
  StartCreateTime(dialog);
  if (ask_.runDialog(dialog) != QDialog::Accepted) return;
  Guarded([&] {
    const RelatedFilesResult result =
        ctrl_->CopyFromRelatedFiles(dialog.GetTakePart(), dialog.GetFolder());
    ApplyColumnVisibility(result.columnShown);
    if (!result.columnProblem.empty()) ShowError(FromCore(result.columnProblem));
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
    if (!AnyKind(take)) return;
    const ContentDateOptions options = dialog.GetOptions();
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
    ShowError(FromCore(DatesFromContentsReport(result)));
  });
}

void MainWindow::ShowAbout() {
  AboutBox about(this);
  ask_.runDialog(about);
}

void MainWindow::ShowHelp() { OpenWebSite(); }

// ---- Drops, anywhere on the window ----

namespace {

bool HasLocalFiles(const QMimeData* mime) {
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
  if (HasLocalFiles(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (HasLocalFiles(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (!HasLocalFiles(event->mimeData())) return;
  event->acceptProposedAction();
  const QStringList paths = LocalFiles(event->mimeData());
  // Handled after the drop has ended, so the source is not kept waiting.
  QTimer::singleShot(0, this, [this, paths] { AddDroppedPaths(paths); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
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
