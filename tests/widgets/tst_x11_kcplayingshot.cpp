// A picture of the player while a track plays, on a real X server: the
// Default skin's element widgets with the clock running, the title creeping
// and the spectrum moving, the equalizer's curve below and the quick-info
// window beside it. The picture is written to tests/screenshots in the build
// tree for people to look at.
#include "elementwidgets.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class TestX11KcPlayingShot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playerWhilePlaying()
    {
        if (!ProbeInterface::generated())
            QSKIP("the skin generator has not written its skins into this build tree");
        ProbeInterface ui;
        QString error;
        QVERIFY2(
            ui.build(&error, QStringLiteral("../bin/Skins/Default.skin"), QStringLiteral("default.json")),
            qPrintable(error));
        ElementWidgets elements(ui);
        ui.player->move(100, 80);
        ui.player->show();
        ui.equalizer->move(100, 80 + ui.player->height() + 10);
        ui.equalizer->show();
        ui.quickInfo->move(100 + ui.player->width() + 10, 80);
        ui.quickInfo->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui.player));
        QVERIFY(QTest::qWaitForWindowExposed(ui.equalizer));
        QVERIFY(QTest::qWaitForWindowExposed(ui.quickInfo));
        // Two seconds of playback: past the title's entry and pause.
        elements.playing(60);
        auto *line = elements.byId<WCreepLine>(11001);
        QVERIFY(line);
        QCOMPARE(line->state(), WCreepLine::State::Moving);
        QVERIFY(line->textPosition().x() < WCreepLine::Margin);
        QTest::qWait(300);

        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        const QString folder = kctree::bin("/../tests/screenshots");
        QDir().mkpath(folder);
        QVERIFY(screen.save(folder + QStringLiteral("/player_playing.png")));
        // The clock and the spectrum differ from the bare display behind them.
        const QImage image = screen.toImage();
        const QPoint origin = ui.player->geometry().topLeft();
        for (int id : {14001, 12001, 11001}) {
            QWidget *widget = elements.widgets.value(id);
            QVERIFY(widget && widget->isVisible());
            const QRect area = widget->geometry().translated(origin);
            QSet<QRgb> colours;
            for (int x = area.left(); x <= area.right(); ++x)
                for (int y = area.top(); y <= area.bottom(); ++y)
                    colours.insert(image.pixel(x, y));
            QVERIFY2(colours.size() > 3, qPrintable(QString::number(id)));
        }
    }
};

QTEST_MAIN(TestX11KcPlayingShot)
#include "tst_x11_kcplayingshot.moc"
