/*
 * Pins down the rules of the gradient-stops model: positions stay within 0 to 1, no two stops
 * share a position, and signals tell listeners about a change in a fixed order. A Recorder writes
 * down what the model showed while each signal was being sent, which reveals whether the signal
 * came before or after the change. The other tests count signals with QSignalSpy or compare the
 * final map, whose keys come out in ascending order. Stops are compared by pointer, because a stop
 * keeps its identity when it moves.
 */
#include "common/dormant/kcgradientstopsmodel.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using Stops = QList<QPair<qreal, QColor>>;

// Logs each signal of a model with what the model showed while it was sent.
class Recorder : public QObject
{
public:
    // Recorder and model live in one thread, so the lambdas run inside the emit and read the model
    // at that very moment. The model is only borrowed and has to exist while the recorder is in
    // use.
    explicit Recorder(KcGradientStopsModel *watched) : model(watched)
    {
        connect(model, &KcGradientStopsModel::stopAdded, this, [this](KcGradientStop *s) {
            log << QString("added %1 indexed=%2").arg(s->position()).arg(indexed(s));
        });
        connect(model, &KcGradientStopsModel::stopRemoved, this, [this](KcGradientStop *s) {
            log << QString("removed %1 indexed=%2").arg(s->position()).arg(indexed(s));
        });
        // The new position comes with the signal as p, while the stop itself must still report the
        // old one.
        connect(model, &KcGradientStopsModel::stopMoved, this, [this](KcGradientStop *s, qreal p) {
            log << QString("moved %1->%2").arg(s->position()).arg(p);
        });
        connect(model, &KcGradientStopsModel::stopsSwapped, this,
                [this](KcGradientStop *a, KcGradientStop *b) {
                    log << QString("swapped %1,%2").arg(a->position()).arg(b->position());
                });
        connect(model, &KcGradientStopsModel::stopChanged, this, [this](KcGradientStop *s, const QColor &c) {
            log << QString("changed %1 %2->%3").arg(s->position()).arg(s->color().name(), c.name());
        });
        // A signal sent before the change logs was=0 when selecting and was=1 when deselecting.
        connect(model, &KcGradientStopsModel::stopSelected, this, [this](KcGradientStop *s, bool on) {
            log << QString("selected %1 %2 was=%3")
                       .arg(s->position())
                       .arg(on)
                       .arg(this->model->selectedStops().contains(s));
        });
        // A null stop means the current stop is being cleared. The number -1 marks that there was
        // none before, as it lies outside the range of positions.
        connect(model, &KcGradientStopsModel::currentStopChanged, this, [this](KcGradientStop *s) {
            log << QString("current %1 was=%2")
                       .arg(s ? QString::number(s->position()) : "null")
                       .arg(this->model->currentStop() ? this->model->currentStop()->position() : -1);
        });
    }
    // True if looking up the stop's position gives back this very stop. An added stop must already
    // be in the map when it is announced, and a removed one must still be there.
    bool indexed(KcGradientStop *s) const { return model->at(s->position()) == s; }

    KcGradientStopsModel *model;
    QStringList log;
};

class TestKcGradientStopsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalsSeeTheOldState()
    {
        KcGradientStopsModel model;
        Recorder recorder(&model);
        // Positions are clamped, so -0.5 becomes 0. The next add at 0 returns null because the
        // place is taken.
        KcGradientStop *a = model.addStop(-0.5, Qt::black);
        QCOMPARE(a->position(), 0.0);
        QVERIFY(!model.addStop(0, Qt::red));
        KcGradientStop *b = model.addStop(0.5, Qt::white);
        model.moveStop(b, 0.75);
        model.changeStop(b, Qt::red);
        // Giving a stop the colour it already has adds nothing to the log, and neither does
        // swapping a stop with itself below.
        model.changeStop(b, Qt::red);
        // This puts b at 0 and a at 0.75, which is why the later entries for b show position 0.
        model.swapStops(a, b);
        model.swapStops(a, a);
        model.selectStop(b, true);
        model.setCurrentStop(b);
        // The log fixes the order of a removal: the current stop is unset, then the selection is
        // dropped, and only then is the removal announced.
        model.removeStop(b);
        QCOMPARE(recorder.log, QStringList({"added 0 indexed=1", "added 0.5 indexed=1", "moved 0.5->0.75",
                                            "changed 0.75 #ffffff->#ff0000", "swapped 0,0.75",
                                            "selected 0 1 was=0", "current 0 was=-1", "current null was=0",
                                            "selected 0 0 was=1", "removed 0 indexed=1"}));
        QCOMPARE(model.stops().keys(), QList<qreal>({0.75}));
        QVERIFY(!model.currentStop());
        QVERIFY(model.selectedStops().isEmpty());
    }

    void refusesWhatWouldCorruptTheIndexes()
    {
        KcGradientStopsModel model;
        KcGradientStopsModel other;
        KcGradientStop *end = model.addStop(1.0, Qt::black);
        KcGradientStop *s = model.addStop(0.5, Qt::white);
        KcGradientStop *foreign = other.addStop(0.25, Qt::red);
        QSignalSpy moved(&model, &KcGradientStopsModel::stopMoved);
        // The top of the range is taken by the stop at 1.0, so a move to 1.7 has to leave s at
        // 0.5. In the same way, end may not land on s below.
        model.moveStop(s, 1.7);
        // NaN compares false with everything, so as a key it would break the ordering that the map
        // relies on.
        model.moveStop(s, qQNaN());
        model.moveStop(end, 0.5);
        QVERIFY(!model.addStop(qInf(), Qt::red));
        QVERIFY(!model.addStop(qQNaN(), Qt::red));
        // This stop lives in the other model. Taking it as current would leave the model pointing
        // at a stop that its own map does not hold.
        model.setCurrentStop(foreign);
        model.removeStop(foreign);
        model.moveStops(qQNaN());
        QCOMPARE(moved.count(), 0);
        QCOMPARE(model.stops().keys(), QList<qreal>({0.5, 1.0}));
        QVERIFY(!model.currentStop());
        QCOMPARE(other.stops().size(), 1);
    }

    void color_data()
    {
        QTest::addColumn<Stops>("stops");
        QTest::addColumn<qreal>("pos");
        QTest::addColumn<QColor>("expected");
        // With no stops the model gives a grey ramp from black at 0 to white at 1, and a position
        // beyond 1 counts as 1.
        QTest::newRow("empty") << Stops() << 0.25 << QColor::fromRgbF(0.25, 0.25, 0.25, 1);
        QTest::newRow("empty beyond 1") << Stops() << 3.0 << QColor::fromRgbF(1, 1, 1, 1);
        QTest::newRow("one stop") << Stops({{0.3, Qt::red}}) << 0.9 << QColor(Qt::red);
        // Alpha is mixed separately from the colour channels. Mixing premultiplied colours would
        // give white at half opacity here instead of mid grey.
        QTest::newRow("mid grey with alpha")
            << Stops({{0, QColor(0, 0, 0, 0)}, {1, QColor(255, 255, 255, 255)}}) << 0.5
            << QColor::fromRgbF(0.5, 0.5, 0.5, 0.5);
        // Position 0.3 is a quarter of the way from 0.2 to 0.6, so green is 200 / 4 = 50 and blue
        // is 100 / 4 = 25.
        QTest::newRow("quarter way") << Stops({{0.2, QColor(0, 0, 0)}, {0.6, QColor(0, 200, 100)}}) << 0.3
                                     << QColor::fromRgbF(0, 50 / 255.0, 25 / 255.0, 1);
        QTest::newRow("exact hit") << Stops({{0, Qt::black}, {0.5, Qt::green}, {1, Qt::white}}) << 0.5
                                   << QColor(Qt::green);
        // Outside the outermost stops the nearest colour is used unchanged; nothing is
        // extrapolated.
        QTest::newRow("before first")
            << Stops({{0.4, Qt::blue}, {0.8, Qt::white}}) << 0.1 << QColor(Qt::blue);
        QTest::newRow("after last") << Stops({{0.4, Qt::blue}, {0.8, Qt::white}}) << 0.9 << QColor(Qt::white);
    }

    void color()
    {
        QFETCH(Stops, stops);
        QFETCH(qreal, pos);
        QFETCH(QColor, expected);
        KcGradientStopsModel model;
        for (const auto &[p, c] : stops)
            model.addStop(p, c);
        const QColor got = model.color(pos);
        QVERIFY(got.isValid());
        QCOMPARE(got.spec(), QColor::Rgb);
        // QColor keeps 16 bits per RGB channel, so one step is 1/65535. This lets results differ
        // by one step of rounding but not by two.
        const double tolerance = 1.5 / 65535;
        QVERIFY2(std::abs(got.redF() - expected.redF()) < tolerance &&
                     std::abs(got.greenF() - expected.greenF()) < tolerance &&
                     std::abs(got.blueF() - expected.blueF()) < tolerance &&
                     std::abs(got.alphaF() - expected.alphaF()) < tolerance,
                 qPrintable(got.name(QColor::HexArgb) + " vs " + expected.name(QColor::HexArgb)));
    }

    void moveStopsKeepsTheGroupInside()
    {
        KcGradientStopsModel model;
        KcGradientStop *current = model.addStop(0.25, Qt::red);
        KcGradientStop *selected = model.addStop(0.875, Qt::blue);
        model.selectStop(selected, true);
        model.setCurrentStop(current);
        // The target is meant for the current stop, which moves by 0.25. The selected stop would
        // reach 1.125 and is held at 1.0, so the gap between them shrinks from 0.625 to 0.5.
        model.moveStops(0.5);
        QCOMPARE(current->position(), 0.5);
        QCOMPARE(selected->position(), 1.0);
        QCOMPARE(model.stops().values(), QList<KcGradientStop *>({current, selected}));
    }

    void moveStopsRemovesABystander()
    {
        KcGradientStopsModel model;
        KcGradientStop *current = model.addStop(0.25, Qt::red);
        KcGradientStop *member = model.addStop(0.5, Qt::green);
        model.addStop(0.75, Qt::blue);
        model.selectStop(member, true);
        model.setCurrentStop(current);
        QSignalSpy removed(&model, &KcGradientStopsModel::stopRemoved);
        // Both group members move by 0.25. The current stop lands on 0.5, which member is just
        // leaving, so that is no collision. The blue stop at 0.75 is outside the group and has to
        // give way to member.
        model.moveStops(0.5);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.stops().keys(), QList<qreal>({0.5, 0.75}));
        QCOMPARE(model.at(0.5), current);
        QCOMPARE(model.at(0.75), member);
    }

    void flipAll()
    {
        KcGradientStopsModel model;
        // The positions are exact binary fractions, so 1 - position matches a partner's key
        // without rounding trouble.
        KcGradientStop *a = model.addStop(0.25, Qt::red);
        KcGradientStop *b = model.addStop(0.75, Qt::blue);
        KcGradientStop *c = model.addStop(0.125, Qt::green);
        KcGradientStop *middle = model.addStop(0.5, Qt::white);
        QSignalSpy swapped(&model, &KcGradientStopsModel::stopsSwapped);
        model.flipAll();
        // Only a and b mirror each other, so they make the one swap. The stop at 0.125 has no
        // partner at 0.875 and simply moves there, and 0.5 is its own mirror image.
        QCOMPARE(swapped.count(), 1);
        QCOMPARE(a->position(), 0.75);
        QCOMPARE(a->color(), QColor(Qt::red));
        QCOMPARE(b->position(), 0.25);
        QCOMPARE(c->position(), 0.875);
        QCOMPARE(middle->position(), 0.5);
        QCOMPARE(model.stops().values(), QList<KcGradientStop *>({b, middle, a, c}));
    }

    void groupOperations()
    {
        KcGradientStopsModel model;
        KcGradientStop *a = model.addStop(0.1, Qt::red);
        KcGradientStop *b = model.addStop(0.2, Qt::green);
        KcGradientStop *c = model.addStop(0.3, Qt::blue);
        QSignalSpy selected(&model, &KcGradientStopsModel::stopSelected);
        QSignalSpy removed(&model, &KcGradientStopsModel::stopRemoved);
        // With nothing selected and no current stop there is nothing to delete.
        model.deleteStops();
        QCOMPARE(removed.count(), 0);
        model.selectStop(b, true);
        model.selectAll();
        // One signal came from selecting b and two from selectAll(), which stays silent for b
        // because it is selected already.
        QCOMPARE(selected.count(), 3);
        QCOMPARE(model.firstSelected(), a);
        QCOMPARE(model.lastSelected(), c);
        model.clearSelection();
        QCOMPARE(selected.count(), 6);
        model.selectStop(a, true);
        model.setCurrentStop(c);
        // The group is the selected stops plus the current one, so c goes as well although it was
        // not selected.
        model.deleteStops();
        QCOMPARE(removed.count(), 2);
        QCOMPARE(model.stops().values(), QList<KcGradientStop *>({b}));
    }
};

// Nothing here creates a widget or a window, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestKcGradientStopsModel)
#include "tst_kcgradientstopsmodel.moc"
