// Windows placed by hand fit the texts they hold in the font of the desktop: nothing is cut, the
// widgets after a grown one move along, and a window whose texts fit stays as it was placed.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include "gui/changers/copy_other_time_dialog.h"
#include "gui/changers/copy_related_dialog.h"
#include "gui/changers/shift_times_dialog.h"
#include "gui/changers/simple_change_dialog.h"
#include "gui/ui/about_box.h"
#include "gui/ui/fit_contents.h"
#include "gui/ui/wait_window.h"
#include "window_fixture.h"

using namespace stampwright;
using namespace stampwright::gui;
using namespace stampwright::gui::testing;

namespace {

std::string NoText(const LocalDateTime&) { return {}; }

// Where a widget's text and frame are: its width, or less where its text needs less (a check box
// placed wider than its caption may reach under its neighbour without hiding anything).
QRect Occupied(const QWidget* w) {
  const int text = WidthForText(w);
  return QRect(w->pos(), QSize(text > 0 ? std::min(w->width(), text) : w->width(), w->height()));
}

// Every text of the window is whole, every widget lies inside its parent, and no two widgets
// placed side by side overlap.
void ExpectNothingCut(QWidget& window) {
  const QString name = window.objectName();
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (w->isHidden() || w->isWindow()) continue;
    const QString what = name + QLatin1Char('/') + w->objectName() + QLatin1Char(' ') +
                         QString::fromLatin1(w->metaObject()->className());
    QVERIFY2(
        w->width() >= WidthForText(w),
        qPrintable(what +
                   QStringLiteral(" is %1 wide, needs %2").arg(w->width()).arg(WidthForText(w))));
    QVERIFY2(
        w->height() >= HeightForText(w),
        qPrintable(what +
                   QStringLiteral(" is %1 high, needs %2").arg(w->height()).arg(HeightForText(w))));
    QWidget* parent = w->parentWidget();
    if (parent == nullptr || parent->layout() != nullptr) continue;
    QVERIFY2(parent->rect().contains(w->geometry()),
             qPrintable(what + QStringLiteral(" sticks out")));
    for (QObject* o : parent->children()) {
      auto* other = qobject_cast<QWidget*>(o);
      if (other == nullptr || other == w || other->isHidden() || other->isWindow()) continue;
      QVERIFY2(!Occupied(w).intersects(Occupied(other)),
               qPrintable(what + QStringLiteral(" overlaps ") + other->objectName()));
    }
  }
}

}  // namespace

class TestFitContents : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }

  // A check box too narrow for its caption grows; the drop-down list right of it and the label
  // below the list move along; the panel and the window grow by as much, keeping their margins.
  void aNarrowWidgetGrowsAndPushesWhatFollows() {
    QWidget window;
    window.setFixedSize(200, 100);
    auto* panel = new QWidget(&window);
    panel->setGeometry(10, 10, 180, 50);
    auto* check = new QCheckBox(QStringLiteral("A caption much longer than its box"), panel);
    check->setGeometry(5, 5, 60, 20);
    auto* list = new QComboBox(panel);
    list->addItem(QStringLiteral("x"));
    list->setGeometry(70, 5, 100, 24);
    auto* below = new QLabel(QStringLiteral("y"), panel);
    below->setGeometry(70, 30, 20, 15);
    auto* note = new QLabel(&window);
    note->setWordWrap(true);
    note->setText(QStringLiteral("A note of many words that cannot stand on one short line."));
    note->setGeometry(10, 65, 60, 16);

    const int grow = check->sizeHint().width() - 60;
    QVERIFY(grow > 0);
    FitToContents(&window);
    QCOMPARE(check->geometry(), QRect(5, 5, 60 + grow, 20));
    QCOMPARE(list->geometry(), QRect(70 + grow, 5, 100, 24));
    QCOMPARE(below->geometry(), QRect(70 + grow, 30, 20, 15));
    QCOMPARE(panel->geometry(), QRect(10, 10, 180 + grow, 50));
    QCOMPARE(window.width(), 200 + grow);
    QCOMPARE(window.minimumSize(), window.maximumSize());  // still of fixed size
    QVERIFY(note->height() > 16);
    QCOMPARE(note->height(), note->heightForWidth(60));
    QCOMPARE(window.height(), 100 + note->height() - 16);
    ExpectNothingCut(window);

    // Fitting again changes nothing: a window whose texts fit stays as it is.
    const QRect panelBefore = panel->geometry();
    const QRect listBefore = list->geometry();
    const QSize windowBefore = window.size();
    FitToContents(&window);
    QCOMPARE(panel->geometry(), panelBefore);
    QCOMPARE(list->geometry(), listBefore);
    QCOMPARE(window.size(), windowBefore);
  }

  // Widgets that start at the same place form a column: three rows of labels that grow move the
  // column right of them once, not three times.
  void aColumnMovesOnceForAllItsRows() {
    QWidget window;
    window.resize(300, 120);
    std::vector<QLabel*> labels, fields;
    for (int row = 0; row < 3; ++row) {
      labels.push_back(new QLabel(QStringLiteral("Minutes and seconds"), &window));
      labels.back()->setGeometry(10, 10 + 30 * row, 20, 16);
      fields.push_back(new QLabel(QStringLiteral("f"), &window));
      fields.back()->setGeometry(40, 10 + 30 * row, 20, 16);
    }
    FitToContents(&window);
    const int grow = labels[0]->sizeHint().width() - 20;
    for (QLabel* f : fields) QCOMPARE(f->x(), 40 + grow);
    ExpectNothingCut(window);
  }

  void everyDialogShowsItsTextsWhole() {
    const RegionalSettings us = RegionalSettings::EnglishUnitedStates();
    const std::vector<std::function<std::unique_ptr<QWidget>()>> makers = {
        [&] { return std::make_unique<SimpleChangeDialog>(us, &NoText); },
        [] { return std::make_unique<ShiftTimesDialog>(); },
        [] { return std::make_unique<CopyOtherTimeDialog>(); },
        [] { return std::make_unique<CopyRelatedDialog>(); },
        [] { return std::make_unique<AboutBox>(); },
        [] { return std::make_unique<WaitWindow>(); },
    };
    for (const auto& make : makers) {
      const std::unique_ptr<QWidget> dialog = make();
      dialog->show();
      ExpectNothingCut(*dialog);
    }
  }

  // The buttons of the two bars show their captions whole: "Copy From Related Files" is not cut.
  void theBarsShowTheirCaptionsWhole() {
    Fixture f;
    MainWindow& w = f.Open();
    for (const char* name : {"btnOpenFile", "btnOpenFolder", "SpeedButton1", "btnApply",
                             "SpeedButton2", "btnSimple", "btnPart", "btnOther", "btnFile"}) {
      QToolButton* b = w.Button(QString::fromLatin1(name));
      QVERIFY2(b->width() >= b->sizeHint().width(), name);
    }
    ExpectNothingCut(*w.Button(QStringLiteral("btnFile"))->parentWidget());
    ExpectNothingCut(*w.Button(QStringLiteral("btnApply"))->parentWidget());
  }

  // The time columns of the built-in configuration hold a whole time of the locale, AM/PM
  // included, in the list's font; a width the user has saved is kept as it is.
  void builtInWidthsFitTheLocalesTextsAndSavedWidthsStay() {
    const struct {
      RegionalSettings settings;
      QString widest;
    } locales[] = {
        {RegionalSettings::EnglishUnitedStates(), QStringLiteral("12/28/2028 10:58:58 PM")},
        {RegionalSettings::German(), QStringLiteral("28.12.2028 22:58:58")},
    };
    for (const auto& locale : locales) {
      Fixture f;
      MainWindow::Options options = f.Options();
      options.settings = locale.settings;
      MainWindow& w = f.Open(options);
      const QHeaderView* header = w.ListView()->header();
      const int text = w.ListView()->fontMetrics().horizontalAdvance(locale.widest);
      for (int column = 3; column <= 8; ++column) {
        QVERIFY2(header->sectionSize(column) > text,
                 qPrintable(QStringLiteral("column %1: %2 for a text of %3")
                                .arg(column)
                                .arg(header->sectionSize(column))
                                .arg(text)));
      }
      QCOMPARE(header->sectionSize(0), 172);  // names and paths keep their widths
      QCOMPARE(header->sectionSize(1), 173);
    }

    Fixture f;
    MainWindow& w = f.Open();
    w.ListView()->header()->resizeSection(3, 95);
    w.close();
    Fixture again;
    again.configFile = f.configFile;
    MainWindow& next = again.Open();
    QCOMPARE(next.ListView()->header()->sectionSize(3), 95);
    QVERIFY(next.ListView()->header()->sectionSize(5) > 120);
  }
};

QTEST_MAIN(TestFitContents)
#include "tst_fit_contents.moc"
