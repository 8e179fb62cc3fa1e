/*
 * Tests the gradient editor and its preview through slots, setters and child widgets found by
 * object name. The type decides which of the five rows of label and spin box are in use, and the
 * rows feed the gradient that gradientChanged carries. Emission is counted closely: changes made
 * by the user emit once, while repeated values and setGradient stay silent. The detail widgets
 * move in and out of the editor as the details are shown or hidden, so a lookup has to allow for
 * both places.
 */
#include "common/dormant/kcgradienteditor.h"
#include "common/dormant/kcgradientwidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestKcGradientEditor : public QObject
{
    Q_OBJECT

private:
    // Returns null if no widget has the name. The second search covers all top level widgets, so a
    // test should keep just one editor alive, or it may get a widget of another.
    template <typename T> static T *child(KcGradientEditor &editor, const QString &name)
    {
        // While the details are hidden their widgets live outside the editor.
        T *found = editor.findChild<T *>(name);
        if (!found) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if ((found = top->findChild<T *>(name)))
                    break;
        }
        return found;
    }

private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("maxima");
        QTest::addColumn<bool>("spreadEnabled");
        // The numbers 0, 1 and 2 equal the QGradient values for linear, radial and conical, which
        // the casts in rows depend on.
        QTest::newRow("linear") << 0 << QStringList({"Start X", "Start Y", "Final X", "Final Y"})
                                << QList<double>({1, 1, 1, 1}) << true;
        // The radius is the only row that may go up to 2. The coordinates stay within 1.
        QTest::newRow("radial") << 1
                                << QStringList({"Central X", "Central Y", "Focal X", "Focal Y", "Radius"})
                                << QList<double>({1, 1, 1, 1, 2}) << true;
        // The spread has no effect on a conical gradient, so its controls are disabled.
        QTest::newRow("conical") << 2 << QStringList({"Central X", "Central Y", "Angle"})
                                 << QList<double>({1, 1, 360}) << false;
        // No rows are assigned: the old texts stay, the radius row goes.
        QTest::newRow("no such type") << 7 << QStringList({"Central X", "Central Y", "Focal X", "Focal Y"})
                                      << QList<double>({1, 1, 1, 1}) << true;
    }

    void rows()
    {
        QFETCH(int, type);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, maxima);
        QFETCH(bool, spreadEnabled);
        KcGradientEditor editor;
        // Brings the detail widgets into the editor, so the plain findChild calls below can reach
        // them.
        editor.setDetailsVisible(true);
        // Starting from radial puts all five rows in use. The unknown type then shows what is left
        // over from it.
        QVERIFY(QMetaObject::invokeMethod(&editor, "slotTypeChanged", Q_ARG(int, 1)));
        QSignalSpy changed(&editor, &KcGradientEditor::gradientChanged);
        QVERIFY(QMetaObject::invokeMethod(&editor, "slotTypeChanged", Q_ARG(int, type)));
        QStringList shown;
        QList<double> shownMaxima;
        for (int row = 1; row <= 5; ++row) {
            auto *label = editor.findChild<QLabel *>(QString("label%1").arg(row));
            auto *box = editor.findChild<QDoubleSpinBox *>(QString("spinBox%1").arg(row));
            // The editor is never shown, so isVisible would be false throughout. The hidden flag
            // still tells which rows were switched off.
            QCOMPARE(label->isHidden(), box->isHidden());
            if (label->isHidden() || row > labels.size())
                continue;
            shown << label->text();
            shownMaxima << box->maximum();
            const bool angle = label->text() == "Angle";
            // An angle is edited in whole degrees with one decimal, a coordinate in hundredths
            // with three.
            QCOMPARE(box->singleStep(), angle ? 1.0 : 0.01);
            QCOMPARE(box->decimals(), angle ? 1 : 3);
        }
        QCOMPARE(shown, labels);
        QCOMPARE(shownMaxima, maxima);
        QCOMPARE(editor.findChild<QComboBox *>("spreadComboBox")->isEnabled(), spreadEnabled);
        QCOMPARE(editor.findChild<QToolButton *>("reflectButton")->isEnabled(), spreadEnabled);
        // A new type emits once, an edit of the first row once more.
        editor.findChild<QDoubleSpinBox *>("spinBox1")->setValue(0.3);
        // Radial was already set, so only the edit emits. Linear and conical emit for the type and
        // for the edit, giving 2. With the unknown type even the edit stays silent.
        QCOMPARE(changed.count(), type == 7 ? 0 : type == 1 ? 1 : 2);
        if (type <= 2) {
            QCOMPARE(editor.findChild<QComboBox *>("typeComboBox")->currentIndex(), type);
            QCOMPARE(editor.gradient().type(), QGradient::Type(type));
        }
    }

    void spreadAndEmission()
    {
        KcGradientEditor editor;
        QSignalSpy changed(&editor, &KcGradientEditor::gradientChanged);
        // The slot takes positions in the editor's own order, 1 for repeat and 2 for reflect.
        // QGradient numbers these two the other way round, so the index must not be cast to a
        // spread.
        QVERIFY(QMetaObject::invokeMethod(&editor, "slotSpreadChanged", Q_ARG(int, 1)));
        QCOMPARE(editor.gradient().spread(), QGradient::RepeatSpread);
        QVERIFY(QMetaObject::invokeMethod(&editor, "slotSpreadChanged", Q_ARG(int, 2)));
        QCOMPARE(editor.gradient().spread(), QGradient::ReflectSpread);
        QCOMPARE(changed.count(), 2);
        // Choosing the current spread again and writing back the same start value must both stay
        // silent, so the count remains 2.
        QVERIFY(QMetaObject::invokeMethod(&editor, "slotSpreadChanged", Q_ARG(int, 2)));
        auto *startX = child<QDoubleSpinBox>(editor, "spinBox1");
        startX->setValue(startX->value());
        QCOMPARE(changed.count(), 2);
        startX->setValue(0.25);
        QCOMPARE(changed.count(), 3);
        const QGradient gradient = changed.last().at(0).value<QGradient>();
        // The cast works because QGradient itself holds the coordinates and its subclasses add no
        // data, so nothing was lost when the gradient travelled by value.
        QCOMPARE(static_cast<const QLinearGradient &>(gradient).start(), QPointF(0.25, 0));
        // In this mode coordinates are fractions of the painted area, which is why the rows run
        // from 0 to 1.
        QCOMPARE(gradient.coordinateMode(), QGradient::StretchToDeviceMode);
    }

    void stopsReachTheGradient()
    {
        KcGradientEditor editor;
        QSignalSpy changed(&editor, &KcGradientEditor::gradientChanged);
        QLinearGradient linear(0.1, 0.2, 0.9, 0.8);
        linear.setStops({{0, Qt::red}, {1, Qt::blue}});
        editor.setGradient(linear);
        // A gradient set by the program is taken over without a signal, so a caller that answers
        // gradientChanged with setGradient does not loop.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(editor.gradient().stops(), linear.stops());
        // The third row of a linear gradient is the final x.
        QCOMPARE(child<QDoubleSpinBox>(editor, "spinBox3")->value(), 0.9);
    }

    void previewSetters()
    {
        KcGradientWidget preview;
        preview.setStartLinear(QPointF(1.5, -0.2));
        // Linear points are clamped to the range 0 to 1, so 1.5 becomes 1 and -0.2 becomes 0. The
        // radial centre below is kept as given.
        QCOMPARE(preview.startLinear(), QPointF(1, 0));
        preview.setCentralRadial(QPointF(1.5, -0.2));
        QCOMPARE(preview.centralRadial(), QPointF(1.5, -0.2));
        preview.setGradientType(QGradient::ConicalGradient);
        // NoGradient is ignored and the previous type stays.
        preview.setGradientType(QGradient::NoGradient);
        QCOMPARE(preview.gradientType(), int(QGradient::ConicalGradient));
    }

    void details()
    {
        KcGradientEditor editor;
        editor.resize(500, 300);
        QSignalSpy about(&editor, &KcGradientEditor::aboutToShowDetails);
        // The details start hidden, so hiding them again changes nothing and sends no signal.
        editor.setDetailsVisible(false);
        QCOMPARE(about.count(), 0);
        auto *zoom = child<QWidget>(editor, "zoomSpinBox");
        QVERIFY(zoom->parentWidget() != &editor);
        editor.findChild<QToolButton *>("detailsButton")->click();
        QCOMPARE(about.count(), 1);
        QCOMPARE(about.at(0).at(0).toBool(), true);
        QVERIFY(editor.detailsVisible());
        // The same widget has been moved into the editor rather than created anew, so a pointer
        // taken while it was hidden remains valid.
        QCOMPARE(zoom->parentWidget(), &editor);
        QCOMPARE(editor.layout()->objectName(), "gridLayout");
        int row, column, rowSpan, columnSpan;
        auto *grid = static_cast<QGridLayout *>(editor.layout());
        grid->getItemPosition(grid->indexOf(zoom), &row, &column, &rowSpan, &columnSpan);
        // The point holds column first: the zoom box belongs in column 3 of row 8, and must return
        // to that cell when the details are shown.
        QCOMPARE(QPoint(column, row), QPoint(3, 8));
        editor.setDetailsVisible(false);
        QCOMPARE(about.count(), 2);
        // Hiding from code also releases the button, which keeps it in step with the details.
        QVERIFY(!editor.findChild<QToolButton *>("detailsButton")->isChecked());
        QVERIFY(zoom->parentWidget() != &editor);
    }
};

QTEST_MAIN(TestKcGradientEditor)
#include "tst_kcgradienteditor.moc"
