// Colours: the light blue look under a light palette, and under a dark palette colours taken
// from the palette, so that every cell, the header and the change-mode bar stay readable.

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <cstdlib>
#include <ctime>

#include "gui/app/main_window.h"
#include "gui/app/mode_bar.h"
#include "gui/ui/list_colours.h"
#include "window_fixture.h"

using namespace stampwright;
using namespace stampwright::gui;
using namespace stampwright::gui::testing;

namespace {

// A dark theme as desktops ship them.
QPalette DarkPalette() {
  QPalette p;
  const QColor window(49, 54, 59), text(239, 240, 241);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, QColor(35, 38, 41));
    p.setColor(group, QPalette::AlternateBase, window);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Button, window);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(group, QPalette::HighlightedText, QColor(252, 252, 252));
    p.setColor(group, QPalette::Link, QColor(41, 128, 185));
    p.setColor(group, QPalette::PlaceholderText, QColor(161, 169, 177));
    p.setColor(group, QPalette::ToolTipBase, window);
    p.setColor(group, QPalette::ToolTipText, text);
  }
  return p;
}

// The contrast of two colours as screen text rules measure it: 1 (none) to 21.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A list with checked, unchecked and pending cells, every folder opened.
void FillWithEveryKindOfCell(Fixture& f, MainWindow& w) {
  f.folder = f.Path("tree");
  w.AddFolder();
  w.ListView()->expandAll();
  w.GetCatalogue().Walk([](CatalogueNode& n) {
    if (n.entry.FileName() == "a.txt") n.checked = false;
  });
  w.Controller().SimpleChange({false, true, true},
                              {"", "3/1/2024 10:00:00 AM", "3/2/2024 11:00:00 AM"});
}

// Every visible cell's text against its background. Pending previews are painted in the palette's
// own selection colours, which themes choose with a contrast of about 2.4 (Breeze), so 2 is
// asked of every cell; a light list under light text gives about 1.05.
double WorstCellContrast(MainWindow& w) {
  const QTreeView* view = w.ListView();
  const QAbstractItemModel& m = *view->model();
  double worst = 21;
  std::vector<QModelIndex> open{QModelIndex()};
  int cells = 0;
  while (!open.empty()) {
    const QModelIndex parent = open.back();
    open.pop_back();
    for (int row = 0; row < m.rowCount(parent); ++row) {
      for (int column = 0; column < m.columnCount(parent); ++column) {
        const QModelIndex i = m.index(row, column, parent);
        const QVariant bg = i.data(Qt::BackgroundRole);
        const QVariant fg = i.data(Qt::ForegroundRole);
        const QColor back =
            bg.isValid() ? bg.value<QColor>() : view->palette().color(QPalette::Base);
        const QColor text =
            fg.isValid() ? fg.value<QColor>() : view->palette().color(QPalette::Text);
        worst = std::min(worst, Contrast(text, back));
        ++cells;
      }
      if (view->isExpanded(m.index(row, 0, parent))) open.push_back(m.index(row, 0, parent));
    }
  }
  if (cells < 40) qFatal("too few cells looked at: %d", cells);
  return worst;
}

// The header's colour beside the text of its second section, where no text is painted.
QColor HeaderBackground(QTreeView* view) {
  QHeaderView* header = view->header();
  const QImage shot = header->grab().toImage();
  const int x = header->sectionViewportPosition(1) + header->sectionSize(1) - 6;
  return shot.pixelColor(x, header->height() / 2);
}

}  // namespace

class TestPalette : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    light_ = QApplication::palette();
  }
  void cleanup() { QApplication::setPalette(light_); }

  void aLightPaletteKeepsTheLightBlueLook() {
    QVERIFY(!IsDarkPalette(QApplication::palette()));
    Fixture f;
    MainWindow& w = f.Open();
    FillWithEveryKindOfCell(f, w);
    QCOMPARE(w.ListView()->palette().color(QPalette::Base), QColor(239, 243, 255));
    QCOMPARE(w.findChild<ModeBar*>()->palette().color(QPalette::Window), QColor(239, 243, 255));
    QCOMPARE(w.Model().index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(204, 234, 255));
    QCOMPARE(HeaderBackground(w.ListView()), QColor(123, 170, 255));
    QVERIFY(WorstCellContrast(w) >= 2.0);
  }

  void aDarkPaletteLeavesEveryCellReadable() {
    QApplication::setPalette(DarkPalette());
    Fixture f;
    MainWindow& w = f.Open();
    FillWithEveryKindOfCell(f, w);
    const double cells = WorstCellContrast(w);
    QVERIFY2(cells >= 2.0, qPrintable(QString::number(cells)));
    const QColor header = HeaderBackground(w.ListView());
    QVERIFY2(Contrast(header, DarkPalette().color(QPalette::ButtonText)) >= 3.0,
             qPrintable(header.name()));
    const QPalette bar = w.findChild<ModeBar*>()->palette();
    QVERIFY(Contrast(bar.color(QPalette::Window), bar.color(QPalette::WindowText)) >= 3.0);
  }

  // The desktop switching its theme while the program runs.
  void aPaletteChangeWhileRunningRecolours() {
    Fixture f;
    MainWindow& w = f.Open();
    FillWithEveryKindOfCell(f, w);
    QCOMPARE(w.Model().CheckedRowColour(), QColor(204, 234, 255));
    QApplication::setPalette(DarkPalette());
    QTRY_VERIFY(w.Model().CheckedRowColour() != QColor(204, 234, 255));
    QVERIFY(WorstCellContrast(w) >= 2.0);
    QApplication::setPalette(light_);
    QTRY_COMPARE(w.Model().CheckedRowColour(), QColor(204, 234, 255));
    QCOMPARE(w.ListView()->palette().color(QPalette::Base), QColor(239, 243, 255));
  }

 private:
  QPalette light_;
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
