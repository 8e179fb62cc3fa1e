// The playback phases: what each event means in the phase it arrives in,
// the run of failures, and the one count of a play.
#include "core/kcplaybackstate.h"
#include "library/playlist/kcplaylistitem.h"

#include <QTest>

using Phase = KcPlaybackState::Phase;
using Item = KcPlaybackState::Item;

class TestKcPlaybackState : public QObject
{
    Q_OBJECT

    static Item item() { return QSharedPointer<playlist::KcPlaylistItem>::create(); }

private Q_SLOTS:
    // A stop of the engine is the end of a track only while it plays;
    // opening, it is the first half of a failure; the error that follows
    // the end of a track takes it over, once.
    void engineStopsAndErrors_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("failures");
        QTest::newRow("played to its end") << "open ready end" << int(Phase::Ending) << 0;
        QTest::newRow("stop while opening, then the error") << "open end fail" << int(Phase::Failed) << 1;
        QTest::newRow("broke off after playing") << "open ready end fail" << int(Phase::Failed) << 1;
        QTest::newRow("an error reported twice") << "open fail fail" << int(Phase::Failed) << 1;
        QTest::newRow("an error after the user's stop") << "open ready stop fail" << int(Phase::Stopped) << 0;
        QTest::newRow("an error while paused") << "open ready pause fail" << int(Phase::Paused) << 0;
        QTest::newRow("failures in a row while skipping")
            << "open fail skip fail skip fail" << int(Phase::Failed) << 3;
        QTest::newRow("a play the user asks for ends the run")
            << "open fail skip fail open" << int(Phase::Opening) << 0;
        QTest::newRow("a station that played stays in the run")
            << "open fail skip ready end fail" << int(Phase::Failed) << 2;
        QTest::newRow("stopped after failures keeps the count for the message")
            << "open fail skip fail stop" << int(Phase::Stopped) << 2;
    }
    void engineStopsAndErrors()
    {
        QFETCH(QString, events);
        QFETCH(int, phase);
        QFETCH(int, failures);
        KcPlaybackState state;
        for (const QString &event : events.split(QLatin1Char(' '))) {
            if (event == QLatin1String("open"))
                state.open(item(), false);
            else if (event == QLatin1String("skip"))
                state.open(item(), true);
            else if (event == QLatin1String("ready"))
                state.ready();
            else if (event == QLatin1String("end"))
                state.end();
            else if (event == QLatin1String("fail"))
                state.fail();
            else if (event == QLatin1String("pause"))
                state.pause();
            else if (event == QLatin1String("stop"))
                state.stop();
        }
        QCOMPARE(int(state.phase()), phase);
        QCOMPARE(state.failuresInARow(), failures);
    }

    // A stream made ready counts as played once, however often it is made
    // ready again (Play pressed while it plays); a new open counts again.
    void aPlayCountsOnce()
    {
        KcPlaybackState state;
        const Item first = item();
        state.open(first, false);
        QVERIFY(state.ready());
        QVERIFY(!state.ready());
        QCOMPARE(state.item(), first);
        state.open(first, false);
        QVERIFY(state.ready());
        QCOMPARE(state.fail(), first);
        QVERIFY(!state.fail());
    }
};

QTEST_GUILESS_MAIN(TestKcPlaybackState)
#include "tst_kcplaybackstate.moc"
