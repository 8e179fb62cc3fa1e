// The text, status, spectrum and display widgets on the skinned windows
// built from the generated probe skin: the status pictures hold the symbols
// their widgets need, cut where the manifest says, and the moving widgets
// repaint without their window.
#include "elementwidgets.h"

#include <QTest>

namespace
{
// Counts the paint events of the object it is installed on. Events of child widgets do not pass
// through it, so the window and its widgets can be counted apart.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};
} // namespace

// Every test, and every data row, gets a newly built interface and its own element widgets, so
// nothing played or resized in one run reaches the next.
class TestKcElementProbe : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProbeInterface> ui;
    // Built from *ui, so it is made after it and must go first. The declaration order gives the
    // same order on destruction.
    std::unique_ptr<ElementWidgets> elements;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips all tests of the class, so none of them runs without the
        // skin.
        if (!ProbeInterface::generated())
            QSKIP("the skin generator has not written the probe skin into this build tree");
    }

    void init()
    {
        ui = std::make_unique<ProbeInterface>();
        QString error;
        // A failure here keeps the test function from running, so no test sees a half-built
        // interface.
        QVERIFY2(ui->build(&error), qPrintable(error));
        elements = std::make_unique<ElementWidgets>(*ui);
    }

    void cleanup()
    {
        elements.reset();
        ui.reset();
    }

    void statusPicturesHoldTheirSymbols_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("symbols");
        QTest::newRow("playback state") << 8001 << "state" << 4;
        QTest::newRow("frequency") << 9001 << "khz" << 10;
        QTest::newRow("bit rate") << 9002 << "kbps" << 10;
        QTest::newRow("size") << 25001 << "qiSize" << 11;
        QTest::newRow("full time") << 22001 << "qiLength" << 13;
        // 13 symbols are indices 0 to 12; the clock test below uses index 12 as well as 10.
        QTest::newRow("playback time") << 14001 << "time" << 13;
    }
    void statusPicturesHoldTheirSymbols()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(int, symbols);
        auto *status = elements->byId<WStatus>(id);
        QVERIFY(status);
        const QJsonObject base =
            ProbeInterface::pixmapOf(ui->entries.value(name), QStringLiteral("BasePixmap"));
        const QJsonArray cells = base.value(QStringLiteral("cells")).toArray();
        // The symbol count is only the least the widget needs; the manifest may hold more cells.
        // The next check then wants exactly as many frames as cells.
        QVERIFY(status->frames().size() >= symbols);
        QCOMPARE(status->frames().size(), cells.size());
        for (int i = 0; i < cells.size(); ++i)
            QCOMPARE(status->frames().at(i), ProbeInterface::rect(cells.at(i)));
        QCOMPARE(status->pos(),
                 ProbeInterface::rect(ui->entries.value(name).value(QStringLiteral("rect"))).topLeft());
    }

    // The clock shows 01:23 in the probe colours of its frames, right-aligned.
    void clockShowsItsFrames()
    {
        // Fixes the playback state that the clock is to show; the element list below depends on
        // it.
        elements->playing(0);
        auto *clock = elements->byId<WTimePanel>(14001);
        QCOMPARE(clock->elements(), QList<int>({12, 0, 1, 10, 2, 3}));
        const QJsonObject base =
            ProbeInterface::pixmapOf(ui->entries.value(QStringLiteral("time")), QStringLiteral("BasePixmap"));
        const QImage image = clock->grab().toImage();
        // The text is right-aligned, so the walk starts at the right edge and takes the elements
        // backwards: 3, 2, 10, 1, 0, 12. Taking off each width gives that frame's left edge, and
        // the pixel in its middle is compared.
        int x = clock->width();
        for (auto it = clock->elements().crbegin(); it != clock->elements().crend(); ++it) {
            const QRect frame = clock->frames().at(*it);
            x -= frame.width();
            QCOMPARE(image.pixelColor(x + frame.width() / 2, frame.height() / 2),
                     ProbeInterface::colour(base, *it));
        }
    }

    void spectrumBarsInTheProbeColour()
    {
        auto *spectrum = elements->byId<KcSpectrum>(12001);
        QVERIFY(spectrum);
        std::array<float, KcSpectrum::ValueCount> values;
        // The same value in every slot, high enough that the first bar covers both the bottom row
        // and the middle row read below.
        values.fill(0.0625f);
        spectrum->setSpectrum(values.data());
        spectrum->grab();
        const QImage image = spectrum->grab().toImage();
        const QJsonObject bars = ProbeInterface::pixmapOf(ui->entries.value(QStringLiteral("spectrum")),
                                                          QStringLiteral("SpectrumPixmap"));
        QCOMPARE(image.pixelColor(2, image.height() - 1), ProbeInterface::colour(bars));
        QCOMPARE(image.pixelColor(2, image.height() / 2), ProbeInterface::colour(bars));
        QCOMPARE(spectrum->peaks().size(), spectrum->barCount());
    }

    // The search field keeps to its well at the right end of the tab bar's
    // container while the playlist window grows.
    void searchFieldFollowsItsContainer()
    {
        auto *search = elements->byId<WLineEdit>(7001);
        auto *container = qobject_cast<WContainer *>(ui->widgets.value(QStringLiteral("plTabs")));
        QVERIFY(search && container);
        QCOMPARE(
            search->QWidget::geometry(),
            ProbeInterface::rect(ui->entries.value(QStringLiteral("search")).value(QStringLiteral("rect"))));
        // Packed again, as the engine packs once the elements exist.
        container->pack(2);
        ui->playlist->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->playlist));
        QCoreApplication::processEvents();
        // right() is the last column inside the field, so the gap is one more than the free
        // columns. With a width of 300 and right() at 289 it is 11, for 10 free columns.
        const int gap = container->width() - search->QWidget::geometry().right();
        const QRect before = search->QWidget::geometry();
        ui->playlist->resize(ui->playlist->width() + 40, ui->playlist->height());
        // The container may get its new width only when later events are handled, so this check is
        // repeated until it holds.
        QTRY_COMPARE(container->width() - search->QWidget::geometry().right(), gap);
        // The shift equals the container's growth: from 300 to 340 it is 340 - 289 - 11 = 40. Size
        // and height must stay as they were.
        QCOMPARE(search->QWidget::geometry(),
                 before.translated(container->width() - before.right() - gap, 0));
        // Had the container not grown at all, the two checks above would still pass with a shift
        // of 0. This one demands a real move.
        QVERIFY(search->QWidget::geometry().left() > before.left());
    }

    void movingWidgetsRepaintWithoutTheirWindow()
    {
        ui->player->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui->player));
        // Past the title's entry and pause: the line scrolls.
        elements->playing(60);
        // Handles the paints still pending from showing the window before the filters go in, so
        // that they are not counted.
        QCoreApplication::processEvents();
        auto *line = elements->byId<WCreepLine>(11001);
        auto *spectrum = elements->byId<KcSpectrum>(12001);
        auto *clock = elements->byId<WTimePanel>(14001);
        QVERIFY(line && spectrum && clock);
        PaintCounter windowPaints, linePaints, spectrumPaints;
        ui->player->installEventFilter(&windowPaints);
        line->installEventFilter(&linePaints);
        spectrum->installEventFilter(&spectrumPaints);
        std::array<float, KcSpectrum::ValueCount> values{};
        // Thirty ticks of a second of playback, the bars leaping on each.
        for (int t = 0; t < 30; ++t) {
            line->fullUpdate();
            // Even ticks get the low value and odd ones the high value, so the bars differ from
            // the tick before.
            values.fill(t % 2 ? 0.1f : 1e-5f);
            spectrum->setSpectrum(values.data());
            // Qt merges update requests that are still waiting. Handling events on each tick gives
            // each its own paint, which the counts of 30 rely on.
            QCoreApplication::processEvents();
        }
        QVERIFY(linePaints.count >= 30);
        QVERIFY(spectrumPaints.count >= 30);
        // Qt also paints the window behind a child that is not opaque. A count above 0 would mean
        // that the moving widgets drag their window into each repaint.
        QCOMPARE(windowPaints.count, 0);
    }
};

QTEST_MAIN(TestKcElementProbe)
#include "tst_kcelementprobe.moc"
