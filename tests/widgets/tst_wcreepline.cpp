// The creeping line driven tick by tick: the entry, the pause, endless
// scrolling with its period, messages, texts that arrive while it pauses,
// the mouse holding it, and repainting without its window.
#include "mouseevents.h"
#include "skinfixture.h"

#include "skins/kccoloredfont.h"
#include "skins/keskinproperty.h"
#include "tests/fixtures/kctesttime.h"
#include "widgets/wcreepline.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace
{
const QSize LineSize(200, 20);
const QColor Panel(20, 30, 40);

// Fires the line's timer as if its interval had passed.
void fireTimer(WCreepLine *line, int expectedInterval)
{
    auto *timer = line->findChild<QTimer *>(QStringLiteral("creepTimer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), expectedInterval);
    QMetaObject::invokeMethod(timer, "timeout");
}

void ticks(WCreepLine *line, int n)
{
    for (int i = 0; i < n; ++i)
        line->fullUpdate();
}

class PaintCounter : public QObject
{
public:
    int count = 0;
    QRegion painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            painted |= static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};
} // namespace

class TestWCreepLine : public QObject
{
    Q_OBJECT

    std::unique_ptr<KcSkinElement> element;
    std::unique_ptr<WCreepLine> line;

    // Moves a line through its entry and pause into scrolling.
    static void scrolling(WCreepLine *line, const QString &text)
    {
        line->setText(text);
        ticks(line, 40);
        QCOMPARE(line->state(), WCreepLine::State::EntryPause);
        fireTimer(line, WCreepLine::SleepTime);
        QCOMPARE(line->state(), WCreepLine::State::Moving);
    }

private Q_SLOTS:
    void init()
    {
        element = std::make_unique<KcSkinElement>();
        skinfixture::addFlat(*element, 1, LineSize, Panel);
        KcColoredFont font;
        font.textColor = Qt::white;
        element->setProperty(SkinPropertyFont, font.toString());
        line = std::make_unique<WCreepLine>();
        line->setSkinElement(element.get());
        // Only a line on screen moves.
        line->show();
    }
    void cleanup()
    {
        line.reset();
        element.reset();
    }

    void textRisesPausesThenScrollsLeftWithItsPeriod()
    {
        QCOMPARE(line->size(), LineSize);
        line->setText(QStringLiteral("Kestrella"));
        const int h = LineSize.height(), th = line->textHeight();
        QCOMPARE(th, 12);
        QCOMPARE(line->textPosition(), QPoint(WCreepLine::Margin, h + th));
        const int centre = (h + th) / 2;
        ticks(line.get(), h + th - centre - 1);
        QCOMPARE(line->state(), WCreepLine::State::Moving);
        QCOMPARE(line->textPosition().y(), centre + 1);
        line->fullUpdate();
        QCOMPARE(line->state(), WCreepLine::State::EntryPause);
        QCOMPARE(line->textPosition().y(), centre);
        // The pause holds the text still until its timer ends it.
        ticks(line.get(), 10);
        QCOMPARE(line->textPosition(), QPoint(WCreepLine::Margin, centre));
        fireTimer(line.get(), WCreepLine::SleepTime);
        QCOMPARE(line->state(), WCreepLine::State::Moving);

        line->fullUpdate();
        QCOMPARE(line->textPosition(), QPoint(WCreepLine::Margin - 1, centre));
        ticks(line.get(), WCreepLine::Margin + 2);
        const QPoint start = line->textPosition();
        QCOMPARE(start.x(), -3);
        // Copies repeat every text width plus the gap, so the loop has that period.
        const int period = line->textWidth() + WCreepLine::Gap;
        QVERIFY(line->textWidth() > 0);
        ticks(line.get(), period / 2);
        QCOMPARE(line->textPosition().x(), start.x() - period / 2);
        ticks(line.get(), period - period / 2);
        QCOMPARE(line->textPosition(), start);
    }

    void aMessageStandsThenTheTextGoesOnWhereItStood()
    {
        scrolling(line.get(), QStringLiteral("Title"));
        ticks(line.get(), 30);
        const QPoint where = line->textPosition();
        line->showQuickInfo(QStringLiteral("Volume 80%"));
        QCOMPARE(line->state(), WCreepLine::State::Message);
        QCOMPARE(line->text(), QStringLiteral("Volume 80%"));
        ticks(line.get(), 20);
        QCOMPARE(line->textPosition(), where);
        // A text set during the message waits for its end.
        line->setText(QStringLiteral("Next title"));
        QCOMPARE(line->text(), QStringLiteral("Volume 80%"));
        fireTimer(line.get(), WCreepLine::MessageTime);
        QCOMPARE(line->state(), WCreepLine::State::Moving);
        QCOMPARE(line->text(), QStringLiteral("Next title"));
        QCOMPARE(line->textPosition(), where);
    }

    // A message too wide to show whole (a file that cannot play, and why)
    // stands at the left margin, goes once round as a long title does and
    // stands there again: it lasts until then, and shows whole as the
    // line's tooltip. Then the title goes on where it stood.
    void aWideMessageScrollsOnceRoundAndShowsWholeOnHover()
    {
        scrolling(line.get(), QStringLiteral("Title"));
        const QPoint where = line->textPosition();
        const QString message =
            QStringLiteral("Cannot play x04-text.txt: the file cannot be read, or it is damaged");
        line->showQuickInfo(message);
        const int period = line->textWidth() + WCreepLine::Gap;
        QVERIFY(line->textWidth() > LineSize.width());
        QCOMPARE(line->shownText(), message);
        QCOMPARE(line->toolTip(), message);
        const QImage standing = line->grab().toImage();
        const int hold = WCreepLine::SleepTime / WCreepLine::TickTime;
        ticks(line.get(), hold);
        QCOMPARE(line->grab().toImage(), standing);
        // Ten steps later the text stands ten pixels further left.
        ticks(line.get(), 10);
        const int shown = LineSize.width() - 2 * WCreepLine::Margin - 10;
        QCOMPARE(line->grab().toImage().copy(WCreepLine::Margin, 0, shown, LineSize.height()),
                 standing.copy(WCreepLine::Margin + 10, 0, shown, LineSize.height()));
        // Once round its start stands at the margin again, and stays.
        ticks(line.get(), period - 10);
        QCOMPARE(line->grab().toImage(), standing);
        ticks(line.get(), 20);
        QCOMPARE(line->grab().toImage(), standing);
        QCOMPARE(line->textPosition(), where);
        fireTimer(line.get(), 2 * WCreepLine::SleepTime + period * WCreepLine::TickTime);
        QCOMPARE(line->state(), WCreepLine::State::Moving);
        QCOMPARE(line->text(), QStringLiteral("Title"));
        QCOMPARE(line->textPosition(), where);
        QVERIFY(line->toolTip().isEmpty());
    }

    // A refresh of the same track sends the same text: it goes on where it
    // stands, also after a message.
    // A title of a million characters is measured and drawn only as far as
    // the longest strip, ending in an ellipsis; the line still knows the
    // whole text it was given.
    void aLongTitleIsLaidOutOnlyAsFarAsItCanShow()
    {
        const QString title(1000000, QLatin1Char('w'));
        line->setText(title);
        QCOMPARE(line->text(), title);
        QVERIFY(line->textWidth() <= WCreepLine::MaxTextWidth);
        QVERIFY(line->textWidth() > WCreepLine::MaxTextWidth / 2);
        QVERIFY(line->shownText().startsWith(QStringLiteral("www")));
        QVERIFY(line->shownText().endsWith(QChar(0x2026)));
    }

    void theSameTextGoesOnWhereItStands()
    {
        scrolling(line.get(), QStringLiteral("Title"));
        ticks(line.get(), 30);
        const QPoint where = line->textPosition();
        line->setText(QStringLiteral("Title"));
        QCOMPARE(line->state(), WCreepLine::State::Moving);
        QCOMPARE(line->textPosition(), where);
        line->showQuickInfo(QStringLiteral("Volume 80%"));
        line->setText(QStringLiteral("Title"));
        fireTimer(line.get(), WCreepLine::MessageTime);
        QCOMPARE(line->text(), QStringLiteral("Title"));
        QCOMPARE(line->textPosition(), where);
    }

    void aTextSetDuringTheEntryPauseIsShownWhenItEnds()
    {
        line->setText(QStringLiteral("First"));
        ticks(line.get(), 40);
        QCOMPARE(line->state(), WCreepLine::State::EntryPause);
        line->setText(QStringLiteral("Second"));
        QCOMPARE(line->text(), QStringLiteral("First"));
        fireTimer(line.get(), WCreepLine::SleepTime);
        QCOMPARE(line->state(), WCreepLine::State::Moving);
        QCOMPARE(line->text(), QStringLiteral("Second"));
        // It slides in again from below.
        QCOMPARE(line->textPosition().y(), LineSize.height() + line->textHeight());
        ticks(line.get(), 40);
        QCOMPARE(line->state(), WCreepLine::State::EntryPause);
        fireTimer(line.get(), WCreepLine::SleepTime);
        line->fullUpdate();
        QCOMPARE(line->text(), QStringLiteral("Second"));
        QCOMPARE(line->textPosition().x(), WCreepLine::Margin - 1);
    }

    void aMessageDuringThePauseEndsAndTheTextComesBack()
    {
        line->setText(QStringLiteral("Title"));
        ticks(line.get(), 40);
        QCOMPARE(line->state(), WCreepLine::State::EntryPause);
        line->showQuickInfo(QStringLiteral("Tip"));
        QCOMPARE(line->state(), WCreepLine::State::Message);
        fireTimer(line.get(), WCreepLine::MessageTime);
        QCOMPARE(line->state(), WCreepLine::State::Moving);
        QCOMPARE(line->text(), QStringLiteral("Title"));
        line->fullUpdate();
        QCOMPARE(line->state(), WCreepLine::State::EntryPause);
        fireTimer(line.get(), WCreepLine::SleepTime);
        ticks(line.get(), 3);
        QCOMPARE(line->textPosition().x(), WCreepLine::Margin - 3);
    }

    // A station that changes its title every second: the titles that come
    // during the entry pause or a message wait, but do not make either last
    // longer; the last of them shows when it ends.
    void textsComingFastDoNotHoldAPauseOrAMessage_data()
    {
        QTest::addColumn<bool>("message");
        QTest::newRow("entry pause") << false;
        QTest::newRow("message") << true;
    }
    void textsComingFastDoNotHoldAPauseOrAMessage()
    {
        QFETCH(bool, message);
        auto *timer = line->findChild<QTimer *>(QStringLiteral("creepTimer"));
        QVERIFY(timer);
        // Its remaining time to the millisecond.
        timer->setTimerType(Qt::PreciseTimer);
        line->setText(QStringLiteral("Song 1"));
        ticks(line.get(), 40);
        QCOMPARE(line->state(), WCreepLine::State::EntryPause);
        if (message)
            line->showQuickInfo(QStringLiteral("The disk is full."));
        QVERIFY(timer->isActive());
        const int interval = timer->interval();
        for (int title = 2; title <= 4; ++title) {
            QTest::qWait(100);
            const int left = timer->remainingTime();
            QVERIFY2(left < interval, qPrintable(QString::number(left)));
            line->setText(QStringLiteral("Song %1").arg(title));
            QVERIFY(timer->isActive());
            QVERIFY2(timer->remainingTime() <= left, qPrintable(QString::number(timer->remainingTime())));
        }
        QVERIFY(line->text() != QStringLiteral("Song 4"));
        QVERIFY(QTest::qWaitFor([&] { return !timer->isActive(); }, kctest::waitMs(interval + 5000)));
        QCOMPARE(line->state(), WCreepLine::State::Moving);
        QCOMPARE(line->text(), QStringLiteral("Song 4"));
    }

    void resumeDuringThePauseKeepsTheText()
    {
        line->setText(QStringLiteral("Title"));
        ticks(line.get(), 40);
        line->resumeMove();
        QCOMPARE(line->text(), QStringLiteral("Title"));
        line->fullUpdate();
        QCOMPARE(line->state(), WCreepLine::State::EntryPause);
    }

    // Copies follow each other one gap after the end of the text, inside the
    // margins.
    void copiesRepeatAGapApart()
    {
        scrolling(line.get(), QStringLiteral("MM"));
        line->fullUpdate();
        const int x = line->textPosition().x();
        const int width = line->textWidth();
        QCOMPARE(x, WCreepLine::Margin - 1);
        const QImage image = line->grab().toImage();
        auto inkIn = [&](int from, int to) {
            for (int c = qMax(0, from); c < qMin(to, image.width()); ++c)
                for (int y = 0; y < image.height(); ++y)
                    if (image.pixelColor(c, y).lightness() > 128)
                        return true;
            return false;
        };
        QVERIFY(!inkIn(0, WCreepLine::Margin));
        QVERIFY(inkIn(WCreepLine::Margin, x + width));
        QVERIFY(!inkIn(x + width + 2, x + width + WCreepLine::Gap - 2));
        QVERIFY(inkIn(x + width + WCreepLine::Gap, x + 2 * width + WCreepLine::Gap));
        QVERIFY(!inkIn(LineSize.width() - WCreepLine::Margin + 1, LineSize.width()));
    }

    void aDirectionChangeDuringAMessageKeepsTheText()
    {
        scrolling(line.get(), QStringLiteral("Title"));
        line->showQuickInfo(QStringLiteral("Tip"));
        line->setSecondDirection(Gui::MoveToRight);
        QCOMPARE(line->state(), WCreepLine::State::Moving);
        QCOMPARE(line->text(), QStringLiteral("Title"));
        QCOMPARE(line->textPosition().y(), LineSize.height() + line->textHeight());
    }

    void firstDirectionLeftWithAWideTextPausesAfterOneStep()
    {
        line->setFirstDirection(Gui::MoveToLeft);
        line->setText(QString(60, QLatin1Char('W')));
        QVERIFY(line->textWidth() > LineSize.width());
        QCOMPARE(line->textPosition().x(), LineSize.width());
        line->fullUpdate();
        QCOMPARE(line->state(), WCreepLine::State::EntryPause);
        QCOMPARE(line->textPosition().x(), LineSize.width() - 1);
    }

    void aDirectionOutsideTheRangeMovesNothing()
    {
        line->setText(QStringLiteral("Title"));
        line->setFirstDirection(Gui::MoveDirection(7));
        const QPoint where = line->textPosition();
        ticks(line.get(), 5);
        QCOMPARE(line->textPosition(), where);
    }

    void holdingTheMouseStopsAndDragsTheText()
    {
        scrolling(line.get(), QStringLiteral("Title"));
        QSignalSpy left(line.get(), &WCreepLine::signalClickLeftButton);
        QSignalSpy right(line.get(), &WCreepLine::signalClickRightButton);
        const QPoint before = line->textPosition();
        press(line.get(), QPoint(50, 10), Qt::LeftButton);
        ticks(line.get(), 5);
        QCOMPARE(line->textPosition(), before);
        drag(line.get(), QPoint(40, 10));
        QCOMPARE(line->textPosition().x(), before.x() - 10);
        release(line.get(), QPoint(40, 10), Qt::LeftButton);
        QCOMPARE(left.size(), 1);
        line->fullUpdate();
        QCOMPARE(line->textPosition().x(), before.x() - 11);

        press(line.get(), QPoint(50, 10), Qt::RightButton);
        release(line.get(), QPoint(500, 10), Qt::RightButton);
        QCOMPARE(right.size(), 0);
    }

    // Hidden or in a minimised window the line stands still and repaints
    // nothing; seen again it goes on from where it stood.
    void standsStillWhileNotSeen()
    {
        QWidget window;
        window.resize(300, 100);
        auto *shown = new WCreepLine(&window);
        shown->setSkinElement(element.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        scrolling(shown, QStringLiteral("Kestrella"));
        PaintCounter paints;
        shown->installEventFilter(&paints);
        const QPoint before = shown->textPosition();
        for (const auto &unseen : {std::function<void()>([&] { window.showMinimized(); }),
                                   std::function<void()>([&] { window.hide(); })}) {
            unseen();
            QCoreApplication::processEvents();
            paints.count = 0;
            ticks(shown, 10);
            QCoreApplication::processEvents();
            QCOMPARE(shown->textPosition(), before);
            QCOMPARE(paints.count, 0);
            window.showNormal();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        ticks(shown, 3);
        QCOMPARE(shown->textPosition(), before - QPoint(3, 0));
    }

    void repaintsItselfWithoutItsWindow()
    {
        QWidget window;
        window.resize(300, 100);
        auto *shown = new WCreepLine(&window);
        shown->setSkinElement(element.get());
        shown->move(20, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        PaintCounter windowPaints, linePaints;
        window.installEventFilter(&windowPaints);
        shown->installEventFilter(&linePaints);
        scrolling(shown, QStringLiteral("Kestrella"));
        QCoreApplication::processEvents();
        linePaints.painted = QRegion();
        for (int i = 0; i < 10; ++i) {
            shown->fullUpdate();
            QCoreApplication::processEvents();
        }
        QVERIFY(linePaints.count >= 10);
        QCOMPARE(windowPaints.count, 0);
        // The margins and the rows above and below the text stand still: a
        // step repaints the text's rows between the margins alone.
        const QRect painted = linePaints.painted.boundingRect();
        QCOMPARE(painted.left(), WCreepLine::Margin);
        QCOMPARE(painted.right(), LineSize.width() - WCreepLine::Margin);
        QVERIFY2(painted.height() < LineSize.height(), qPrintable(QString::number(painted.height())));
        // The text is drawn in the skin font's colour on the picture, within
        // the rows that were repainted.
        const QImage image = shown->grab().toImage();
        int light = 0;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y).lightness() > 200) {
                    ++light;
                    QVERIFY(y >= painted.top() && y <= painted.bottom());
                }
            }
        }
        QVERIFY(light > 0);
        QCOMPARE(image.pixelColor(2, 2), Panel);
    }
};

QTEST_MAIN(TestWCreepLine)
#include "tst_wcreepline.moc"
