/*
 * Checks the strip that shows gradient stops: its zoom limits, the mapping between pixels and
 * positions, and what a click hits or creates. Tests that depend on pixels call showStrip() first,
 * which makes the viewport exactly 400 pixels wide, so at zoom 1 one pixel is 0.0025 of the
 * gradient. Slots are invoked by name, as a menu or button would trigger them, and the outcome is
 * read from the strip or from the model it was given.
 */
#include "common/dormant/kcgradientstopsmodel.h"
#include "common/dormant/kcgradientstopswidget.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

class TestKcGradientStopsWidget : public QObject
{
    Q_OBJECT

private:
    // Scroll bar and frame are switched off because either could take pixels from the viewport.
    // The width is checked after the window is exposed, when the layout has settled.
    static void showStrip(KcGradientStopsWidget &strip)
    {
        strip.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip.setFrameShape(QFrame::NoFrame);
        strip.resize(400, 40);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QCOMPARE(strip.viewport()->width(), 400);
    }

private Q_SLOTS:
    void zoom_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("emissions");
        // A step from 64 would pass the upper limit, so it ends at 100. Likewise a step out from
        // 1.5 stops at 1.
        QTest::newRow("in to the top") << 64.0 << "in" << 100.0 << 1;
        QTest::newRow("in at the top") << 100.0 << "in" << 100.0 << 0;
        QTest::newRow("out to the bottom") << 1.5 << "out" << 1.0 << 1;
        QTest::newRow("out at the bottom") << 1.0 << "out" << 1.0 << 0;
        QTest::newRow("reset") << 8.0 << "reset" << 1.0 << 1;
        QTest::newRow("reset at 1") << 1.0 << "reset" << 1.0 << 0;
        // Both values are clamped, yet zoomChanged stays silent: setZoom() does not announce the
        // change, while the slots do if the zoom really changed.
        QTest::newRow("set below") << 4.0 << "set 0.5" << 1.0 << 0;
        QTest::newRow("set above") << 4.0 << "set 250" << 100.0 << 0;
    }

    void zoom()
    {
        QFETCH(double, start);
        QFETCH(QString, action);
        QFETCH(double, expected);
        QFETCH(int, emissions);
        KcGradientStopsWidget strip;
        strip.setZoom(start);
        QSignalSpy changed(&strip, &KcGradientStopsWidget::zoomChanged);
        // The action is a slot's nickname or "set " followed by a number, which mid(4) cuts out.
        if (action == "in")
            QMetaObject::invokeMethod(&strip, "slotZoomIn");
        else if (action == "out")
            QMetaObject::invokeMethod(&strip, "slotZoomOut");
        else if (action == "reset")
            QMetaObject::invokeMethod(&strip, "slotResetZoom");
        else
            strip.setZoom(action.mid(4).toDouble());
        QCOMPARE(strip.zoom(), expected);
        QCOMPARE(changed.count(), emissions);
        if (emissions)
            QCOMPARE(changed.at(0).at(0).toDouble(), expected);
        // The scroll range covers the hidden part, with 1000 units for one viewport width. Zoom 1
        // hides nothing and gives 0, while zoom 100 gives 99000.
        QCOMPARE(strip.horizontalScrollBar()->maximum(), int(std::floor((expected - 1) * 1000 + 0.5)));
    }

    void zoomKeepsTheMiddle()
    {
        KcGradientStopsWidget strip;
        showStrip(strip);
        QCOMPARE(strip.fromViewport(400), 1.0);
        // At zoom 2 half of the gradient is visible. Keeping 0.5 in the middle puts the scroll bar
        // at 500 of 1000 and leaves 0.25 to 0.75 in view.
        strip.setZoom(2);
        QCOMPARE(strip.horizontalScrollBar()->maximum(), 1000);
        QCOMPARE(strip.horizontalScrollBar()->value(), 500);
        QCOMPARE(strip.fromViewport(0), 0.25);
        QCOMPARE(strip.fromViewport(400), 0.75);
        QCOMPARE(strip.toViewport(0.5), 200.0);
        strip.setZoom(4);
        QCOMPARE(strip.fromViewport(200), 0.5);
    }

    void zeroWidthMapsToTheStart()
    {
        KcGradientStopsWidget strip;
        // With no width there is nothing to divide by, so any pixel has to map to 0.
        strip.viewport()->resize(0, 0);
        QCOMPARE(strip.fromViewport(10), 0.0);
    }

    void newStopColour_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<qreal>("position");
        QTest::addColumn<QColor>("color");
        // The click falls on the handle of the stop at 0, so the new stop takes exactly its red.
        // Mixing at 3 / 400 would give a red of 0.9925, which the tolerance of 0.001 below
        // rejects.
        QTest::newRow("on the red handle") << true << QPoint(3, 6) << 3 / 400.0 << QColor(Qt::red);
        QTest::newRow("between") << true << QPoint(200, 20) << 0.5 << QColor::fromRgbF(0.5, 0, 0.5);
        QTest::newRow("empty model") << false << QPoint(100, 20) << 0.25
                                     << QColor::fromRgbF(0.25, 0.25, 0.25);
    }

    void newStopColour()
    {
        QFETCH(bool, filled);
        QFETCH(QPoint, click);
        QFETCH(qreal, position);
        QFETCH(QColor, color);
        KcGradientStopsModel model;
        KcGradientStopsWidget strip;
        showStrip(strip);
        KcGradientStop *red = nullptr;
        if (filled) {
            red = model.addStop(0, Qt::red);
            model.addStop(1, Qt::blue);
        }
        strip.setModel(&model);
        // In the empty row red is null, so this call must also cope with having no stop. In the
        // filled rows the selection has to pass from red to the new stop.
        model.selectStop(red, true);
        strip.setClickPosition(click);
        QMetaObject::invokeMethod(&strip, "slotNewStop");
        KcGradientStop *stop = model.at(position);
        QVERIFY(stop);
        QVERIFY(std::abs(stop->color().redF() - color.redF()) < 1e-3);
        QVERIFY(std::abs(stop->color().greenF() - color.greenF()) < 1e-3);
        QVERIFY(std::abs(stop->color().blueF() - color.blueF()) < 1e-3);
        QCOMPARE(model.selectedStops(), QList<KcGradientStop *>({stop}));
        QCOMPARE(model.currentStop(), stop);
        QCOMPARE(strip.stopList().first(), stop);
    }

    void currentStopWinsOverlaps()
    {
        KcGradientStopsModel model;
        KcGradientStopsWidget strip;
        showStrip(strip);
        KcGradientStop *a = model.addStop(0.5, Qt::red);
        // At 400 pixels the handles sit at 200 and 202, so a click at 201 touches both and the
        // order of the stop list decides.
        KcGradientStop *b = model.addStop(0.505, Qt::blue);
        strip.setModel(&model);
        QCOMPARE(strip.stopAt(QPoint(201, 6)), a);
        model.setCurrentStop(b);
        QCOMPARE(strip.stopAt(QPoint(201, 6)), b);
        // Row 12 lies below the handles, so the same column hits nothing.
        QCOMPARE(strip.stopAt(QPoint(201, 12)), nullptr);
        model.setCurrentStop(nullptr);
        // Clearing the current stop does not restore the old order: b stays in front.
        QCOMPARE(strip.stopList(), QList<KcGradientStop *>({b, a}));
        model.removeStop(b);
        QCOMPARE(strip.stopList(), QList<KcGradientStop *>({a}));
    }

    void slotsWithoutAModelDoNothing()
    {
        KcGradientStopsWidget strip;
        // The return value only says that the slot was found and called. Beyond that, the test
        // shows that each slot gets by without a model.
        for (const char *slot : {"slotNewStop", "slotDelete", "slotFlipAll", "slotSelectAll"})
            QVERIFY(QMetaObject::invokeMethod(&strip, slot));
        QVERIFY(
            QMetaObject::invokeMethod(&strip, "slotCurrentStopChanged", Q_ARG(KcGradientStop *, nullptr)));
        QVERIFY(strip.stopList().isEmpty());
    }
};

QTEST_MAIN(TestKcGradientStopsWidget)
#include "tst_kcgradientstopswidget.moc"
