// The quick-information pop-up shown again while it is up: a show during its
// fade-out (the next track) turns the fade back and the pop-up stays, where
// it stood; a show while it stands counts its time again; a time of 0 keeps
// it up.
#include "tests/fixtures/kctesttime.h"
#include "widgets/kcquickinfowindow.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace
{
const QPoint Place(300, 300);

struct Popup {
    explicit Popup(int mode, int interval)
    {
        window.resize(200, 80);
        window.move(Place);
        window.setAnimationMode(mode);
        window.setInterval(interval);
    }

    // Its only timer.
    QTimer *hideTimer() { return window.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly); }

    KcQuickInfoWindow window;
};
} // namespace

class TestKcQuickInfoWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showDuringTheFadeOutStays_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("fade") << 2;
        QTest::newRow("fade and slide") << 1;
    }
    void showDuringTheFadeOutStays()
    {
        QFETCH(int, mode);
        Popup p(mode, 60000);
        p.window.showWindow();
        QTRY_VERIFY_WITH_TIMEOUT(p.hideTimer()->isActive(), kctest::waitMs(5000));
        QCOMPARE(p.window.windowOpacity(), 1.0);

        // The time is up: the fade-out starts, and the next track comes.
        p.window.hideWindow();
        QTRY_VERIFY_WITH_TIMEOUT(p.window.windowOpacity() < 0.9, kctest::waitMs(5000));
        QSignalSpy shown(&p.window, &KcBaseWindow::signalVisibleChanged);
        p.window.showWindow();
        QTRY_VERIFY_WITH_TIMEOUT(p.hideTimer()->isActive() || !p.window.isVisible(), kctest::waitMs(5000));
        QVERIFY(p.window.isVisible());
        QCOMPARE(p.window.windowOpacity(), 1.0);
        QTRY_COMPARE(p.window.pos(), Place);
        for (const QList<QVariant> &change : std::as_const(shown))
            QVERIFY(change.at(1).toBool());
    }

    void secondShowCountsAgain_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("no animation") << 0;
        QTest::newRow("fade") << 2;
    }
    void secondShowCountsAgain()
    {
        QFETCH(int, mode);
        Popup p(mode, 10000);
        // A coarse timer may round its time by 5 %.
        p.hideTimer()->setTimerType(Qt::PreciseTimer);
        p.window.showWindow();
        QTRY_VERIFY_WITH_TIMEOUT(p.hideTimer()->isActive(), kctest::waitMs(5000));
        QTRY_VERIFY(p.hideTimer()->remainingTime() < 9800);
        p.window.showWindow();
        QVERIFY(p.hideTimer()->remainingTime() > 9800);
    }

    // "Visible time (0 - no autohide)": shown, it stays until it is hidden.
    void zeroIntervalStaysUp_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("no animation") << 0;
        QTest::newRow("fade") << 2;
    }
    void zeroIntervalStaysUp()
    {
        QFETCH(int, mode);
        Popup p(mode, 0);
        p.window.showWindow();
        QTRY_COMPARE_WITH_TIMEOUT(p.window.windowOpacity(), 1.0, kctest::waitMs(5000));
        // Long enough for a hide timer of 0 to have fired and a fade-out to
        // have begun.
        QTest::qWait(300);
        QVERIFY(p.window.isVisible());
        QCOMPARE(p.window.windowOpacity(), 1.0);
        QVERIFY(!p.hideTimer()->isActive());
    }
};

QTEST_MAIN(TestKcQuickInfoWindow)
#include "tst_kcquickinfowindow.moc"
