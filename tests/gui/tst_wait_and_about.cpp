/*
 * Checks the wait window, its animation and the about box. The wait window is frameless and stays
 * on top. Its first showing centres it on the main window's frame, and later showings keep that
 * spot and the last text even after the main window moves. Cancel signals once and then disables
 * its button until the next showing. Link clicks and OpenWebSite are routed to a UrlCatcher
 * registered for https and mailto, so no browser or mail program opens.
 */
#include <QDesktopServices>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "gui/ui/about_box.h"
#include "gui/ui/links.h"
#include "gui/ui/wait_window.h"
#include "url_catcher.h"

using namespace stampwright::gui;

class TestWaitAndAbout : public QObject {
  Q_OBJECT

 private slots:
  void waitWindowTextsPlacementAndCancel() {
    QMainWindow main;
    // A fixed geometry lets the expected centre be computed from frameGeometry below.
    main.setGeometry(100, 100, 934, 490);
    main.show();
    WaitWindow wait(&main);
    QVERIFY(wait.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(wait.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(wait.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("This will take a few minutes.Please be patient..."));
    QCOMPARE(wait.WaitText(), QStringLiteral("..."));

    wait.ShowWaitWindow(false);  // hiding a hidden window does nothing
    QVERIFY(!wait.isVisible());
    wait.ShowWaitWindow(true);
    QVERIFY(wait.isVisible());
    const QPoint first = wait.pos();
    const QRect outer = main.frameGeometry();
    // Centring uses integer halves of the free space: left = outer.left + (outer.width -
    // wait.width) / 2, and the same for top.
    QCOMPARE(first, QPoint(outer.left() + (outer.width() - wait.width()) / 2,
                           outer.top() + (outer.height() - wait.height()) / 2));
    wait.SetWaitText(QStringLiteral("Loading info.."));
    wait.SetCountText(QStringLiteral("12,345 items"));
    QCOMPARE(wait.CountText(), QStringLiteral("12,345 items"));

    QSignalSpy cancel(&wait, &WaitWindow::cancelRequested);
    wait.CancelButton()->click();
    QCOMPARE(cancel.size(), 1);
    // The button is disabled after the click, so cancel can be requested only once per showing.
    QVERIFY(!wait.CancelButton()->isEnabled());  // asked once

    // Later showings stay where the first one put the window, and keep the second line.
    wait.ShowWaitWindow(false);
    main.move(300, 250);
    wait.ShowWaitWindow(true);
    QCOMPARE(wait.pos(), first);
    QCOMPARE(wait.WaitText(), QStringLiteral("Loading info.."));
    // Showing the window again re-enables cancel.
    QVERIFY(wait.CancelButton()->isEnabled());
    wait.ShowWaitWindow(false);
  }

  void waitAnimationLoops() {
    SearchAnimation a;
    a.show();
    const int start = a.Frame();
    // QTRY_VERIFY keeps the event loop running, so the animation's frames can advance until the
    // frame changes or the wait times out.
    QTRY_VERIFY(a.Frame() != start);
  }

  void aboutBoxTextsAndLinks() {
    // The box is built twice, so a second opening must show the same title, font and links.
    for (int opening = 0; opening < 2; ++opening) {
      AboutBox about;
      about.show();
      QCOMPARE(about.windowTitle(), QStringLiteral("About Stampwright"));
      QCOMPARE(about.TitleLabel()->text(), QStringLiteral("Orvel Stampwright 3.0.8"));
      QVERIFY(about.TitleLabel()->font().bold());
      QVERIFY(about.WebLink()->text().contains(kWebSiteAddress));
      QVERIFY(about.MailLink()->text().contains(kMailAddress));
      QCOMPARE(about.WebLink()->cursor().shape(), Qt::PointingHandCursor);
    }
  }

  // Both links go to the desktop; the box stays open and can be clicked again.
  void linksOpenThroughTheDesktop() {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    AboutBox about;
    about.show();
    // The "#" link text is not what opens: each click hands kWebSiteAddress or a mailto address to
    // the desktop, as the expected list shows.
    emit about.WebLink()->linkActivated(QStringLiteral("#"));
    emit about.WebLink()->linkActivated(QStringLiteral("#"));
    emit about.MailLink()->linkActivated(QStringLiteral("#"));
    QVERIFY(about.isVisible());
    // OpenWebSite reports success and adds a fourth address, the same web address.
    QVERIFY(OpenWebSite());
    QCOMPARE(catcher.urls,
             (QList<QUrl>{QUrl(kWebSiteAddress), QUrl(kWebSiteAddress),
                          QUrl(QStringLiteral("mailto:") + kMailAddress), QUrl(kWebSiteAddress)}));
    // The handlers are removed so that other tests reach the real desktop handling again.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
  }
};

QTEST_MAIN(TestWaitAndAbout)
#include "tst_wait_and_about.moc"
