// The playback phases: what each event means in the phase it arrives in,
// the pass over failing items, and the one count of a play.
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
    // the end of a track takes it over, once. A pass holds each item it
    // opened once; only those that never became ready are its failures.
    void engineStopsAndErrors_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("brokeOff");
        QTest::newRow("played to its end") << "open ready end" << int(Phase::Ending) << 0 << false;
        QTest::newRow("stop while opening, then the error")
            << "open end fail" << int(Phase::Failed) << 1 << false;
        QTest::newRow("broke off after playing") << "open ready end fail" << int(Phase::Failed) << 0 << true;
        QTest::newRow("an error reported twice") << "open fail fail" << int(Phase::Failed) << 1 << false;
        QTest::newRow("an error after the user's stop")
            << "open ready stop fail" << int(Phase::Stopped) << 0 << false;
        QTest::newRow("an error while paused") << "open ready pause fail" << int(Phase::Paused) << 0 << false;
        QTest::newRow("failures in a row while skipping")
            << "open fail skip fail skip fail" << int(Phase::Failed) << 3 << false;
        QTest::newRow("a play the user asks for ends the pass")
            << "open fail skip fail open" << int(Phase::Opening) << 0 << false;
        QTest::newRow("a station that played stays in the pass, no failure")
            << "open fail skip ready end fail" << int(Phase::Failed) << 1 << true;
        QTest::newRow("a failure after a station broke off")
            << "open ready end fail skip fail" << int(Phase::Failed) << 1 << false;
        QTest::newRow("stopped after failures keeps the pass for the message")
            << "open fail skip fail stop" << int(Phase::Stopped) << 2 << false;
    }
    void engineStopsAndErrors()
    {
        QFETCH(QString, events);
        QFETCH(int, phase);
        QFETCH(int, failures);
        QFETCH(bool, brokeOff);
        KcPlaybackState state;
        QList<Item> opened;
        for (const QString &event : events.split(QLatin1Char(' '))) {
            if (event == QLatin1String("open") || event == QLatin1String("skip")) {
                if (event == QLatin1String("open"))
                    opened.clear();
                opened << item();
                state.open(opened.constLast(), event == QLatin1String("skip"));
            } else if (event == QLatin1String("ready")) {
                state.ready();
            } else if (event == QLatin1String("end")) {
                state.end();
            } else if (event == QLatin1String("fail")) {
                state.fail();
            } else if (event == QLatin1String("pause")) {
                state.pause();
            } else if (event == QLatin1String("stop")) {
                state.stop();
            }
        }
        QCOMPARE(int(state.phase()), phase);
        QCOMPARE(state.tried(), QSet<Item>(opened.cbegin(), opened.cend()));
        QCOMPARE(state.failures(), failures);
        QCOMPARE(state.brokeOff(), brokeOff);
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

    // A stream made ready paused (a resume at start) is not heard: it
    // counts at the first resume, or at a play from its start, once; a
    // stop or a new open owes nothing.
    void aStreamReadyPausedCountsWhenHeard_data()
    {
        QTest::addColumn<QString>("heard");
        QTest::newRow("resumed") << "resume";
        QTest::newRow("made ready playing") << "ready";
    }
    void aStreamReadyPausedCountsWhenHeard()
    {
        QFETCH(QString, heard);
        KcPlaybackState state;
        state.open(item(), false);
        QVERIFY(!state.ready(true));
        QVERIFY(state.is(Phase::Paused));
        QVERIFY(heard == QLatin1String("resume") ? state.resume() : state.ready());
        QVERIFY(state.is(Phase::Playing));
        state.pause();
        QVERIFY(!state.resume());
        QVERIFY(!state.ready());

        state.open(item(), false);
        QVERIFY(!state.ready(true));
        state.stop();
        QVERIFY(!state.resume());
    }
};

QTEST_GUILESS_MAIN(TestKcPlaybackState)
#include "tst_kcplaybackstate.moc"
