// A picture of the skinned windows on a real X server: the player, the
// playlist docked below it and the equalizer open beside it, built from the
// Default skin. The picture is written to tests/screenshots in the build
// tree for people to look at.
#include "probeinterface.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimeLine>

class TestX11KcWindowShot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playerWithDockedPlaylistAndEqualizer()
    {
        ProbeInterface ui;
        if (!ProbeInterface::generated())
            QSKIP("the skin generator has not written its skins into this build tree");
        QString error;
        QVERIFY2(
            ui.build(&error, QStringLiteral("../bin/Skins/Default.skin"), QStringLiteral("default.json")),
            qPrintable(error));
        ui.player->move(100, 80);
        ui.player->show();
        ui.playlist->move(100, 80 + ui.player->height());
        ui.playlist->setMasterWindow(ui.player);
        ui.playlist->setState(Gui::StateDocked);
        ui.playlist->calcDockPos();
        ui.playlist->show();
        ui.equalizer->setMasterWindow(ui.player);
        ui.equalizer->setState(Gui::StateUnited);
        ui.equalizer->addUniteSide(KcBaseWindow::UniteRight);
        ui.equalizer->updateUnitedGeometry();
        QVERIFY(QTest::qWaitForWindowExposed(ui.playlist));
        QSignalSpy slid(ui.equalizer->timeLine(), &QTimeLine::finished);
        ui.equalizer->openWindow();
        QVERIFY(slid.wait(kctest::waitMs(10000)));
        QVERIFY(QTest::qWaitForWindowExposed(ui.equalizer));
        // The docked playlist follows a move of the player.
        ui.player->move(120, 100);
        QCOMPARE(ui.playlist->pos(), QPoint(120, 100 + ui.player->height()));
        QTest::qWait(300);

        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        const QString folder = kctree::bin("/../tests/screenshots");
        QDir().mkpath(folder);
        QVERIFY(screen.save(folder + QStringLiteral("/skinned_windows.png")));
        const QImage image = screen.toImage();
        const QColor root = image.pixelColor(5, 5);
        for (KcBaseWindow *window :
             {static_cast<KcBaseWindow *>(ui.player), static_cast<KcBaseWindow *>(ui.playlist),
              static_cast<KcBaseWindow *>(ui.equalizer)})
            QVERIFY(image.pixelColor(window->geometry().topLeft() + QPoint(20, 5)) != root);
        QCOMPARE(ui.equalizer->geometry().left(), ui.player->geometry().right());
    }
};

QTEST_MAIN(TestX11KcWindowShot)
#include "tst_x11_kcwindowshot.moc"
