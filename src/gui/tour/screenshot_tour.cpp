#include "gui/tour/screenshot_tour.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>
#include <QTreeView>

#include "gui/app/main_window.h"
#include "gui/changers/copy_related_dialog.h"
#include "gui/ui/wait_window.h"

namespace stampwright::gui {

namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Save(QWidget& w, const QString& folder, const QString& name) {
  Settle();
  w.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A dark theme as desktops ship them (the colours of KDE's Breeze Dark).
QPalette DarkPalette() {
  QPalette p;
  const QColor window(49, 54, 59), text(239, 240, 241);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, QColor(35, 38, 41));
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(61, 174, 233));
  p.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
  p.setColor(QPalette::Link, QColor(41, 128, 185));
  p.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  return p;
}

void Tour(MainWindow& window) {
  const QString folder = qEnvironmentVariable("STAMPWRIGHT_SCREENSHOTS");
  const QString sample = qEnvironmentVariable("STAMPWRIGHT_SAMPLE");
  QDir().mkpath(folder);

  // The wait window as a long read shows it.
  WaitWindow& wait = window.WaitForm();
  wait.SetWaitText(QStringLiteral("Loading info.."));
  wait.SetCountText(QStringLiteral("12,345 items"));
  wait.SetCancelVisible(true);
  wait.ShowWaitWindow(true);
  Save(wait, folder, QStringLiteral("wait-window"));
  wait.ShowWaitWindow(false);

  if (!sample.isEmpty()) {
    window.AddDroppedPaths({sample});
    // Sorted by name, as after "Add Folder", with the sample folder opened.
    window.ListView()->header()->sectionClicked(0);
    window.ListView()->expand(window.Model().index(0, 0));
  }
  Save(window, folder, QStringLiteral("main-window"));

  // Each dialog through its own command; the Simple Change is accepted with only the Access
  // time taking part, which leaves its preview column highlighted.
  QString shot;
  bool accept = false;
  window.Ask().runDialog = [&](QDialog& dialog) {
    dialog.show();
    if (auto* files = qobject_cast<CopyRelatedDialog*>(&dialog))
      files->FolderBox()->setText(sample.isEmpty() ? QDir::homePath() : sample);
    if (accept) {
      for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->objectName() == QStringLiteral("cbWrite")) box->setChecked(false);
    }
    Save(dialog, folder, shot);
    dialog.hide();
    return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  shot = QStringLiteral("about-box");
  window.ShowAbout();
  shot = QStringLiteral("piece-change");
  window.ShiftTimes();
  shot = QStringLiteral("copy-from-other-date");
  window.CopyOtherTime();
  shot = QStringLiteral("copy-from-related-files");
  window.CopyRelated();
  shot = QStringLiteral("from-file-date");
  window.FromFileDate();
  shot = QStringLiteral("simple-change");
  accept = true;
  window.SimpleChange();
  Save(window, folder, QStringLiteral("main-window-preview"));

  // The same list under a dark theme: every colour of the list comes from the palette then.
  QApplication::setPalette(DarkPalette());
  Save(window, folder, QStringLiteral("main-window-dark"));

  // The previews are left unapplied on purpose: the tour ends without asking about them.
  window.Ask().confirm = [](QWidget*, const QString&) { return true; };
  QApplication::quit();
}

}  // namespace

void StartScreenshotTour(MainWindow& window) {
  QTimer::singleShot(500, &window, [&window] { Tour(window); });
}

}  // namespace stampwright::gui
