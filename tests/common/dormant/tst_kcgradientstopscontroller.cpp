/*
 * Checks the gradient-stops controller by working real widgets and a real model and reading the
 * result off the other side. Each test builds its own Fixture, so no stops, selection or zoom
 * carry over between tests or data rows. An edit starts either at the model, with the emitted
 * gradient or the controls checked afterwards, or at a control, with the stops or the strip
 * checked. Where a test counts signals, its spies are attached after the setup, so that only the
 * step under test is counted.
 */
#include "common/dormant/kccolorbutton.h"
#include "common/dormant/kccolorline.h"
#include "common/dormant/kcgradientstopscontroller.h"
#include "common/dormant/kcgradientstopsmodel.h"
#include "common/dormant/kcgradientstopswidget.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

// A model, a form of the editor's colour controls and a wired controller.
struct Fixture {
    // The order matters: the form is filled in before the controller receives it, and connectAll()
    // runs before the click, so that choosing HSV goes through the controller. Tests therefore
    // start in HSV mode with no stops.
    Fixture()
    {
        form.stopsStrip = new KcGradientStopsWidget(&window);
        form.colorButton = new KcColorButton(&window);
        form.hsvRadioButton = new QRadioButton(&window);
        form.rgbRadioButton = new QRadioButton(&window);
        for (int row = 0; row < 4; ++row) {
            form.shortLabels[row] = new QLabel(&window);
            form.longLabels[row] = new QLabel(&window);
            form.colorLines[row] = new KcColorLine(&window);
            form.spinBoxes[row] = new QSpinBox(&window);
            // A QSpinBox stops at 99 by default, which would clip colour values up to 255.
            form.spinBoxes[row]->setMaximum(255);
        }
        form.colorLines[3]->setColorComponent(KcColorLine::Alpha);
        form.positionSpinBox = new QDoubleSpinBox(&window);
        form.positionSpinBox->setDecimals(3);
        form.positionCaption = new QLabel(&window);
        form.colorCaption = new QLabel(&window);
        form.zoomSpinBox = new QSpinBox(&window);
        form.zoomSpinBox->setRange(100, 10000);
        form.zoomInButton = new QToolButton(&window);
        form.zoomOutButton = new QToolButton(&window);
        form.zoomAllButton = new QToolButton(&window);
        form.stopsStrip->setModel(&model);
        controller = std::make_unique<KcGradientStopsController>(&model, form);
        controller->connectAll();
        form.hsvRadioButton->click();
    }

    // Flattens the map of positions to stops into the type the signal carries. The map iterates by
    // ascending key, so the list is in position order.
    QGradientStops modelStops() const
    {
        QGradientStops stops;
        const auto map = model.stops();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            stops.append({it.key(), it.value()->color()});
        return stops;
    }

    // Members are destroyed in reverse order: the controller goes first, while the model and the
    // widgets still exist, and the window, which owns the widgets as their parent, goes last.
    QWidget window;
    KcGradientStopsModel model;
    KcGradientStopsControllerForm form;
    std::unique_ptr<KcGradientStopsController> controller;
};

class TestKcGradientStopsController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emittedStopsMatchTheModelAfterTheChange()
    {
        Fixture f;
        QSignalSpy emitted(f.controller.get(), &KcGradientStopsController::gradientStopsChanged);
        // Only the last emission is compared, so a change may emit more than once as long as the
        // final signal shows the finished state. Clearing afterwards keeps a later step from
        // passing on an old signal.
        auto check = [&](const char *what) {
            QVERIFY2(!emitted.isEmpty(), what);
            QCOMPARE(emitted.takeLast().at(0).value<QGradientStops>(), f.modelStops());
            emitted.clear();
        };
        KcGradientStop *a = f.model.addStop(0.2, Qt::red);
        check("add");
        KcGradientStop *b = f.model.addStop(0.8, Qt::blue);
        check("add");
        f.model.moveStop(a, 0.4);
        check("move");
        // A swap leaves the same two positions in use and exchanges their colours: 0.4 turns from
        // red to blue and 0.8 from blue to red.
        f.model.swapStops(a, b);
        check("swap");
        f.model.changeStop(b, Qt::green);
        check("change");
        f.model.removeStop(a);
        check("remove");
        f.model.flipAll();
        check("flip");
    }

    // The expected range is how far the current stop may go before a selected stop would leave 0
    // to 1.
    void positionRange_data()
    {
        QTest::addColumn<QList<qreal>>("selected");
        QTest::addColumn<qreal>("current");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        // The stop at 0.1 has 0.1 of room on its left and the one at 0.9 has 0.1 on its right, so
        // 0.3 may go from 0.2 to 0.4.
        QTest::newRow("inside") << QList<qreal>({0.1, 0.9}) << 0.3 << 0.2 << 0.4;
        // A stop at 0.0 cannot go left, so the minimum is 0.3 itself; 0.5 leaves room for 0.5 to
        // the right, giving 0.8.
        QTest::newRow("pinned at 0") << QList<qreal>({0.0, 0.5}) << 0.3 << 0.3 << 0.8;
        QTest::newRow("pinned at 1") << QList<qreal>({0.5, 1.0}) << 0.7 << 0.2 << 0.7;
        QTest::newRow("no selection") << QList<qreal>() << 0.3 << 0.0 << 1.0;
    }

    void positionRange()
    {
        QFETCH(QList<qreal>, selected);
        QFETCH(qreal, current);
        QFETCH(double, min);
        QFETCH(double, max);
        Fixture f;
        for (qreal pos : selected)
            f.model.selectStop(f.model.addStop(pos, Qt::red), true);
        KcGradientStop *stop = f.model.addStop(current, Qt::blue);
        f.model.setCurrentStop(stop);
        // Setting a range or value can make a spin box emit valueChanged, just as a user's edit
        // does. The zero count at the end shows that refreshing the box moves no stop.
        QSignalSpy moved(&f.model, &KcGradientStopsModel::stopMoved);
        QVERIFY(QMetaObject::invokeMethod(f.controller.get(), "slotUpdatePositionSpinBox"));
        QCOMPARE(f.form.positionSpinBox->minimum(), min);
        QCOMPARE(f.form.positionSpinBox->maximum(), max);
        QCOMPARE(f.form.positionSpinBox->value(), current);
        QCOMPARE(moved.count(), 0);
    }

    void switchingToRgbShowsRed()
    {
        Fixture f;
        // Hue 300 at full saturation and value is magenta, which is 255, 0, 255 in RGB.
        KcGradientStop *stop = f.model.addStop(0.5, QColor::fromHsv(300, 255, 255));
        f.model.setCurrentStop(stop);
        QCOMPARE(f.form.spinBoxes[0]->maximum(), 359);
        QCOMPARE(f.form.spinBoxes[0]->value(), 300);
        QCOMPARE(f.form.longLabels[0]->text(), "Hue");
        // The first box holds 300 when its maximum drops to 255, so clipping alone would also give
        // 255. The second box, going from 255 to 0, shows that the values were really reloaded.
        f.form.rgbRadioButton->click();
        QCOMPARE(f.form.spinBoxes[0]->maximum(), 255);
        QCOMPARE(f.form.spinBoxes[0]->value(), 255);
        QCOMPARE(f.form.spinBoxes[1]->value(), 0);
        QCOMPARE(f.form.spinBoxes[2]->value(), 255);
        QCOMPARE(f.form.shortLabels[1]->text(), "G");
        QCOMPARE(f.form.colorLines[2]->toolTip(), "Blue");
        QCOMPARE(f.form.colorLines[0]->colorComponent(), KcColorLine::Red);
    }

    void saturationEditGivesAGreyStopHueZero()
    {
        Fixture f;
        KcGradientStop *current = f.model.addStop(0.2, QColor::fromHsv(200, 100, 200));
        // Grey has no hue, which QColor reports as -1. Once the stop gains saturation it needs a
        // real hue, and 0 is expected.
        KcGradientStop *grey = f.model.addStop(0.8, QColor(128, 128, 128));
        f.model.selectStop(grey, true);
        f.model.setCurrentStop(current);
        // The edit reaches the current stop and the selected one. Both take saturation 51, while
        // the current stop keeps its hue 200 and the grey one its value 128.
        f.form.spinBoxes[1]->setValue(51);
        QCOMPARE(current->color().hsvSaturation(), 51);
        QCOMPARE(current->color().hsvHue(), 200);
        QCOMPARE(grey->color().hsvHue(), 0);
        QCOMPARE(grey->color().hsvSaturation(), 51);
        QCOMPARE(grey->color().value(), 128);
    }

    void editsNeedACurrentStop()
    {
        Fixture f;
        KcGradientStop *stop = f.model.addStop(0.5, Qt::red);
        f.model.selectStop(stop, true);
        f.model.setCurrentStop(stop);
        // The stop was selected above and only the current stop is taken away here, so being
        // selected must not be enough for an edit to go through.
        f.model.setCurrentStop(nullptr);
        QVERIFY(!f.form.colorButton->isEnabled());
        QVERIFY(!f.form.spinBoxes[3]->isEnabled());
        QVERIFY(f.form.hsvRadioButton->isEnabled());
        QSignalSpy changed(&f.model, &KcGradientStopsModel::stopChanged);
        QSignalSpy moved(&f.model, &KcGradientStopsModel::stopMoved);
        // A disabled widget still emits when code tells it to, so the refusal has to come from
        // behind the widgets.
        Q_EMIT f.form.colorButton->colorChanged(Qt::green);
        Q_EMIT f.form.colorLines[3]->colorChanged(QColor(255, 0, 0, 10));
        QVERIFY(QMetaObject::invokeMethod(f.controller.get(), "slotChangePosition", Q_ARG(double, 0.25)));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(moved.count(), 0);
    }

    void zoomButtons_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("in");
        QTest::addColumn<bool>("out");
        QTest::newRow("100 times") << 10000 << false << true;
        QTest::newRow("once") << 100 << true << false;
        QTest::newRow("between") << 250 << true << true;
    }

    void zoomButtons()
    {
        QFETCH(int, percent);
        QFETCH(bool, in);
        QFETCH(bool, out);
        Fixture f;
        // The box starts at 100, the low end of its range. Going to 200 first makes sure that the
        // row for 100 is a real change and emits valueChanged.
        f.form.zoomSpinBox->setValue(200);
        f.form.zoomSpinBox->setValue(percent);
        QCOMPARE(f.form.stopsStrip->zoom(), percent / 100.0);
        QCOMPARE(f.form.zoomInButton->isEnabled(), in);
        QCOMPARE(f.form.zoomOutButton->isEnabled(), out);
        QCOMPARE(f.form.zoomAllButton->isEnabled(), out);
        // In the row for 100 this button is disabled and click() does nothing, but the box already
        // reads 100.
        f.form.zoomAllButton->click();
        QCOMPARE(f.form.zoomSpinBox->value(), 100);
        QCOMPARE(f.form.stopsStrip->zoom(), 1.0);
    }
};

QTEST_MAIN(TestKcGradientStopsController)
#include "tst_kcgradientstopscontroller.moc"
