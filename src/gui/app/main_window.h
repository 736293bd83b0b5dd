#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QStringList>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/columns/config_store.h"
#include "core/columns/window_place.h"
#include "core/controller/list_controller.h"
#include "gui/app/catalogue_model.h"
#include "gui/app/command_bar.h"
#include "gui/app/file_list_view.h"
#include "gui/app/mode_bar.h"
#include "gui/ui/apply_report_dialog.h"

class QAction;
class QCheckBox;
class QDialog;
class QLabel;
class QMenu;
class QToolButton;
class QTreeView;

namespace stampwright::gui {

class ColumnHeaderState;
class WaitWindow;

// The program's main window: the command bar, the change-mode bar, the file list and the status
// bar. Each command collects what it needs, calls the core and shows the result.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  struct Options {
    std::string configFile;                    // empty: the program's own configuration file
    std::optional<RegionalSettings> settings;  // empty: the user's locale
    std::string journalFile;  // empty: the undo history in the state folder (JournalFolder)
  };

  // The window's questions and messages, replaceable so that tests can answer them.
  struct Interaction {
    // Each file or folder dialog starts in the folder given (see StartFolder).
    std::function<QStringList(QWidget* parent, const QString& start)> chooseFiles;
    std::function<QString(QWidget* parent, const QString& start)> chooseFolder;  // empty: cancelled
    std::function<int(QDialog& dialog)> runDialog;  // the dialog's result code
    std::function<void(QWidget* parent, const QString& text)> showMessage;
    std::function<bool(QWidget* parent, const QString& question)> confirm;  // true: go ahead
    // The closing report of an apply.
    std::function<void(QWidget* parent, const ApplyReportView& report)> showReport;
    // A context menu at a place on the screen.
    std::function<void(QMenu& menu, const QPoint& at)> runMenu;
  };

  explicit MainWindow(Options options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  Interaction& Ask() { return ask_; }

  // Where the next file or folder dialog starts: the folder last chosen in one, else the home
  // folder.
  QString StartFolder() const;

  // The commands.
  void AddFiles();
  void AddFolder();
  void AddDroppedPaths(const QStringList& paths);
  void ClearList();
  void ApplyPreviews();
  void ExitProgram();
  void CheckAllToggled();
  void SimpleChange();
  void ShiftTimes();
  void CopyOtherTime();
  void CopyRelated();
  void FromFileDate();
  void ShowAbout();
  void ShowHelp();
  void UndoLastApply();
  void SetAllChecked(bool checked);       // "Check All" / "Uncheck All"; the box follows
  void SetSelectedChecked(bool checked);  // the selected rows with everything below them
  void ToggleSelectedChecks();            // Space: each selected row flips
  void RemoveSelectedRows();
  void OpenContainingFolder();  // of the current row

  // What the status bar says of the list.
  QString StatusText() const;

  // Parts that tests and the screenshot tour look at.
  Catalogue& GetCatalogue() { return catalogue_; }
  ListController& Controller() { return *ctrl_; }
  ConfigStore& ColumnStore() { return *config_; }
  CatalogueModel& Model() { return *model_; }
  QTreeView* ListView() const { return listView_; }
  WaitWindow& WaitForm() const { return *wait_; }
  QCheckBox* CheckAllBox() const { return modeBar_->CheckAllBox(); }
  QToolButton* Button(const QString& objectName) const;
  QAction* MenuAction(const QString& objectName) const;
  const std::vector<QAction*>& MenuActions() const { return menuActions_; }

  // The current layout of the list's columns, column i first.
  std::vector<ColumnLayout> CurrentColumnLayout() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Cells;

  void BuildLayout();
  std::vector<BarCommand> CommandBarCommands();
  std::vector<BarCommand> ModeBarCommands();
  void BuildList(QWidget* parent);
  void CreateMenuActions();
  void InitColumns();
  // The size, sort column and last folder of the window's last run (the place follows at the
  // first showing).
  void RestorePlace();
  WindowPlace CurrentPlace() const;
  // Columns whose widths are still the built-in ones get room for their captions and for the
  // widest texts of the locale in the list's font; widths the user has set stay as they are.
  void FitBuiltInWidths(const std::vector<ColumnDescription>& columns);
  void FitBuiltInWidth(int column, const ColumnDescription& description);
  // The list, its header and the change-mode bar in the colours of the current palette.
  void ApplyColours();
  // One checkable item per column (the last one shown cannot be hidden), then the columns the
  // configuration does not describe yet, to be added.
  void FillColumnsMenu(QMenu& menu);
  void AddColumn(ColumnKind kind);
  void ShowRowMenu(const QPoint& at);
  void ShowHeaderMenu(const QPoint& at);
  std::vector<CatalogueNode*> SelectedNodes() const;
  // Whether to go on when entries hold new times not yet applied (asks only then).
  bool ConfirmLosingPreviews(const QString& question);
  void ScheduleStatus();
  void UpdateStatus();
  // Reads the paths off the GUI thread with the wait window and adds them (see ReadPaths).
  void ReadAndAttach(const QStringList& paths);
  void ExpandOpenNodes(int firstTop, int lastTop);
  void SortList();
  void ShowError(const QString& text);
  // Runs a command; an error that ends it is shown in a message box.
  void Guarded(const std::function<void()>& command);
  // Starts a change dialog's Create row by the file systems of the checked entries.
  template <typename Dialog>
  void StartCreateTime(Dialog& dialog);

  Options options_;
  RegionalSettings settings_;
  Catalogue catalogue_;
  std::unique_ptr<ConfigStore> config_;
  std::unique_ptr<ListController> ctrl_;
  std::unique_ptr<Cells> cells_;
  CatalogueModel* model_ = nullptr;
  FileListView* listView_ = nullptr;
  QWidget* listViewport_ = nullptr;  // drops on the list are the window's drops
  WaitWindow* wait_ = nullptr;
  ModeBar* modeBar_ = nullptr;
  ColumnHeaderState* headerState_ = nullptr;
  QLabel* statusPanel_ = nullptr;
  std::vector<QAction*> menuActions_;
  QMenu* columnsMenu_ = nullptr;
  bool statusScheduled_ = false;
  std::optional<WindowPlace> place_;  // as the last run left the window
  QString lastFolder_;                // the folder last chosen in a file or folder dialog
  std::string startProblem_;          // told once, when the window is first shown
  bool shown_ = false;
  bool layoutSaved_ = false;
  Interaction ask_;
};

}  // namespace stampwright::gui
