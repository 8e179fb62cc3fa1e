/*
 * Checks how the popup and notification widgets place themselves, fade, stack and close, by
 * feeding them animation frames by hand. A test starts a show or a hide, then frame() invokes the
 * widget's value slot with a progress from 0 to 1, and position, opacity and visibility are read
 * back at once. The event loop does not run between these steps, so timers cannot add frames or
 * ticks of their own. The taskbar is faked through a global provider, which cleanup() resets.
 */
#include "common/dormant/kcnotificationqueue.h"
#include "common/dormant/kcnotificationwidget.h"
#include "common/dormant/kcpopupsettingswidget.h"
#include "common/dormant/kcsettingspopupwidget.h"
#include "common/dormant/kctaskbarposition.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace
{

// The slot is looked up by name at run time, so a renamed slot still compiles and fails here. A
// failing QVERIFY leaves this helper alone; the calling test goes on with its next line.
void frame(QObject *widget, const char *slot, qreal value)
{
    QVERIFY(QMetaObject::invokeMethod(widget, slot, Q_ARG(qreal, value)));
}

// Applies settings by writing them, which announces a change again.
class EchoingSettingsPopup : public KcSettingsPopupWidget
{
public:
    void applySettings(int parts) override
    {
        applied << parts;
        // Calls back into the base while the first change is still being applied; if the base did
        // not ignore the nested call, the two would call each other without end.
        onApplySettings(parts);
    }
    void change(int parts) { onApplySettings(parts); }
    QList<int> applied;
};

} // namespace

class TestKcPopupWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and each data row. popupPlacement() installs a provider that
    // refers to its own local variables, so it has to be replaced before another test asks for the
    // taskbar.
    void cleanup() { setTaskbarPositionProvider({}); }

    void notificationFrames_data()
    {
        QTest::addColumn<qreal>("value");
        QTest::addColumn<int>("y");
        // Rises from the bottom of the work area; y is counted up from it.
        QTest::newRow("start") << 0.0 << 10 + 30;
        // At 0.5 a widget 100 high has risen by 50; the margin of 10 and the stack offset of 30
        // come on top, 90 in all.
        QTest::newRow("half way") << 0.5 << 50 + 10 + 30;
        QTest::newRow("risen") << 1.0 << 100 + 10 + 30;
    }

    void notificationFrames()
    {
        QFETCH(qreal, value);
        QFETCH(int, y);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        KcNotificationWidget notification;
        notification.resize(200, 100);
        notification.setStackOffset(30);
        notification.startShowing();
        frame(&notification, "valueChanged", value);
        QCOMPARE(notification.pos(), QPoint(area.right() - 200 - 10, area.bottom() - y));
        // QWidget keeps the opacity in 8 bits, so the value read back may be off by up to one step
        // of 1/255.
        QVERIFY(qAbs(notification.windowOpacity() - value) <= 1 / 255.0);
        QCOMPARE(notification.isDisplayTimerActive(), value >= 1);
    }

    void notificationHoldAndClose()
    {
        KcNotificationWidget notification;
        notification.resize(200, 100);
        notification.setHeld(true);
        notification.show();
        frame(&notification, "valueChanged", 1);
        // Held, the notification gets no display timer even when fully shown, and stays up until
        // smoothHide().
        QVERIFY(!notification.isDisplayTimerActive());
        QCOMPARE(notification.windowOpacity(), 1.0);
        notification.smoothHide();
        // While hiding, the progress counts backwards: a quarter of the way out leaves 1 - 0.25 =
        // 0.75 of the opacity and of the height.
        frame(&notification, "valueChanged", 0.25);
        QVERIFY(qAbs(notification.windowOpacity() - 0.75) <= 1 / 255.0);
        const int bottom = QGuiApplication::primaryScreen()->availableGeometry().bottom();
        QCOMPARE(notification.pos().y(), int(bottom - 0.75 * 100 - 10));
        QVERIFY(notification.isVisible());
        frame(&notification, "valueChanged", 1);
        QVERIFY(!notification.isVisible());
    }

    void queueStacksAndSweeps()
    {
        KcNotificationQueue queue;
        // A QPointer turns null when its widget is deleted, which is how the test sees what the
        // queue has deleted.
        QPointer<KcNotificationWidget> widgets[4];
        for (auto &widget : widgets) {
            widget = new KcNotificationWidget;
            widget->resize(200, 100);
            queue.enqueue(widget);
        }
        QVERIFY(queue.isTicking());
        auto tick = [&queue] { QVERIFY(QMetaObject::invokeMethod(&queue, "onQueueTimerTimeout")); };
        tick();
        tick();
        QCOMPARE(queue.shownNotifications(), QList<KcNotificationWidget *>({widgets[0], widgets[1]}));
        // The first notification's height of 100 plus a gap of 10.
        QCOMPARE(widgets[1]->stackOffset(), 110);
        QVERIFY(widgets[1]->isVisible());
        widgets[0]->close();
        widgets[1]->close();
        tick();
        // One tick both drops the closed pair and brings up the next in line, which starts again
        // at the bottom.
        QCOMPARE(queue.shownNotifications(), QList<KcNotificationWidget *>({widgets[2]}));
        QCOMPARE(widgets[2]->stackOffset(), 0);
        // deleteLater() acts when its event is handled, and no event loop runs here, so these
        // events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!widgets[0] && !widgets[1]);
        // One widget is still waiting and the other is on show; the queue has to forget both, and
        // with nothing left the tick also stops the timer.
        delete widgets[3].data();
        delete widgets[2].data();
        tick();
        QVERIFY(queue.shownNotifications().isEmpty());
        QVERIFY(!queue.isTicking());
    }

    void popupPlacement_data()
    {
        QTest::addColumn<QRect>("taskbar");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("expected");
        // QRect::right() is left + width - 1, here 799. Without an anchor the bottom row gives x =
        // 799 - 200 - 10 = 589 and y = 570 - 100 - 10 = 460; an anchor at x = 300 gives 300 - 200
        // - 11 = 89.
        const QRect bottom(0, 570, 800, 30), top(0, 0, 800, 30), left(0, 0, 40, 600), right(760, 0, 40, 600);
        QTest::newRow("bottom") << bottom << int(Qt::AlignBottom) << QPoint() << QPoint(589, 460);
        QTest::newRow("bottom anchored")
            << bottom << int(Qt::AlignBottom) << QPoint(300, 580) << QPoint(89, 460);
        QTest::newRow("top") << top << int(Qt::AlignTop) << QPoint() << QPoint(589, 39);
        QTest::newRow("top anchored") << top << int(Qt::AlignTop) << QPoint(700, 10) << QPoint(489, 39);
        QTest::newRow("left") << left << int(Qt::AlignLeft) << QPoint() << QPoint(49, 489);
        QTest::newRow("left anchored") << left << int(Qt::AlignLeft) << QPoint(20, 200) << QPoint(49, 89);
        QTest::newRow("right") << right << int(Qt::AlignRight) << QPoint() << QPoint(550, 489);
        QTest::newRow("right anchored")
            << right << int(Qt::AlignRight) << QPoint(780, 500) << QPoint(550, 389);
        // With no known edge the popup stays where setGeometry() put it.
        QTest::newRow("unknown") << QRect() << 0 << QPoint() << QPoint(5, 7);
    }

    void popupPlacement()
    {
        QFETCH(QRect, taskbar);
        QFETCH(int, edge);
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, expected);
        setTaskbarPositionProvider([&] { return KcTaskbarPosition{taskbar, Qt::Alignment(edge)}; });
        KcPopupWidget popup;
        popup.setGeometry(5, 7, 200, 100);
        popup.setAnchor(anchor);
        popup.startShowing();
        frame(&popup, "onValueChanged", 0.5);
        QCOMPARE(popup.pos(), expected);
        QVERIFY(qAbs(popup.windowOpacity() - 0.5) <= 1 / 255.0);
    }

    void popupAnimationSignals()
    {
        KcPopupWidget popup;
        popup.show();
        popup.startShowing();
        // The spies come after startShowing(), so begin counts the hide alone.
        QSignalSpy begin(&popup, &KcPopupWidget::popupAnimationBegin);
        QSignalSpy end(&popup, &KcPopupWidget::popupAnimationEnd);
        frame(&popup, "onValueChanged", 1);
        QCOMPARE(end.count(), 1);
        QVERIFY(popup.isVisible());
        popup.smoothHide();
        // A second call during a running hide must not announce another beginning.
        popup.smoothHide();
        QCOMPARE(begin.count(), 1);
        frame(&popup, "onValueChanged", 1);
        QCOMPARE(end.count(), 2);
        QVERIFY(!popup.isVisible());
    }

    void settingsPopupFreezesItsPage()
    {
        KcPopupSettingsWidget popup;
        auto *page = new QLabel("page", &popup);
        page->resize(50, 20);
        popup.setContent(page);
        popup.show();
        popup.startShowing();
        QVERIFY(!page->isEnabled());
        frame(&popup, "onValueChanged", 1);
        QVERIFY(page->isEnabled());
        // Accepting starts the hide, so the page is disabled again and a picture of it, of the
        // same size, stands ready until the last frame.
        QVERIFY(QMetaObject::invokeMethod(&popup, "onAccepted"));
        QVERIFY(!page->isEnabled());
        QCOMPARE(popup.snapshot().size(), page->size());
        frame(&popup, "onValueChanged", 1);
        QVERIFY(page->isEnabled());
        QVERIFY(!popup.isVisible());
    }

    void settingsPopupIgnoresItsOwnChange()
    {
        EchoingSettingsPopup popup;
        popup.change(0x8);
        popup.change(0x2);
        // The second entry shows that changes are let through again once the first one is done.
        QCOMPARE(popup.applied, QList<int>({0x8, 0x2}));
    }
};

QTEST_MAIN(TestKcPopupWidgets)
#include "tst_kcpopupwidgets.moc"
