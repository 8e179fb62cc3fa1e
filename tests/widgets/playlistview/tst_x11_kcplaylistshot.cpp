// A picture of the playlist window on a real X server, built from the
// Default skin as the GUI engine builds it: the tab bar over three
// playlists, a filter typed into the search field, and the view over 300
// tracks with ratings, some missing or disabled, one playing, one selected,
// and the progress row of an addition that is still reading its files. The
// picture is written to tests/screenshots in the build tree for people to
// look at.
#include "library/audio/kcaudioartist.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kcplaylisttraits.h"
#include "library/playlist/playlisttemplate.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/playlistelement.h"
#include "tests/library/playlists/faketagprovider.h"
#include "tests/library/playlists/playlistfixture.h"
#include "tests/widgets/elementwidgets.h"
#include "widgets/kcplaylistwidget.h"
#include "widgets/kcprogresspainter.h"
#include "widgets/kctabwidget.h"
#include "widgets/wscrollbar.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>

using playlist::KcPlaylistManager;

class TestX11KcPlaylistShot : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeTagProvider m_provider;

    // A playlist of 300 tracks by five artists, every 17th file missing and
    // every 11th item disabled.
    static quint32 storeEvening(PlaylistFixture &fixture)
    {
        const QStringList names{"Nina Berg", "The Quiet Hours", "Lumen Drift", "Ada Moreau",
                                "Harbour Lights"};
        QList<QSharedPointer<library::audio::KcAudioArtist>> artists;
        auto list = QSharedPointer<playlist::KcPlaylist>::create();
        list->setName(QStringLiteral("Evening"));
        list->setType(1);
        kdb::KcTransaction transaction(fixture.db);
        for (const QString &name : names) {
            artists << QSharedPointer<library::audio::KcAudioArtist>::create();
            artists.last()->setName(name);
            fixture.db->persist(artists.last());
        }
        for (int i = 0; i < 300; ++i) {
            auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
            track->setTitle(QStringLiteral("Song number %1").arg(i + 1));
            track->setFile(QStringLiteral("/music/%1/%2 - Song number %3.mp3")
                               .arg(names[i % 5])
                               .arg(i % 12 + 1)
                               .arg(i + 1));
            track->setArtist(artists[i % 5]);
            track->setExists(i % 17 != 5);
            track->setLength(140 + (i * 37) % 300);
            track->setRating(i % 6);
            track->setBitRate(320);
            track->setSampleRate(44100);
            track->setFileExtension(QStringLiteral("mp3"));
            fixture.db->persist(track);
            auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
            item->setEntity(track);
            item->setEnabled(i % 11 != 7);
            fixture.db->persist(item);
            list->addItem(item);
        }
        fixture.db->persist(list);
        transaction.commit();
        return list->id();
    }

private Q_SLOTS:
    void playlistWindowWithFilterPlayingRowAndAddition()
    {
        if (!ProbeInterface::generated())
            QSKIP("the skin generator has not written its skins into this build tree");
        library::audio::KcAudioLibrary::instance()->setTrackProviders(
            [this](QAtomicInt *) { return QList<KiPlugin *>{&m_provider}; }, [](QAtomicInt *) {});
        PlaylistFixture fixture(m_dir.filePath(QStringLiteral("database.data")));
        KcPlaylistManager::setDatabase(fixture.db);
        library::audio::KcAudioLibrary::setDatabase(fixture.db);
        const quint32 evening = storeEvening(fixture);
        KcPlaylistManager *manager = KcPlaylistManager::instance();
        manager->loadPlaylists();
        manager->createAudioPlaylist(QStringLiteral("Morning"));
        manager->createAudioPlaylist(QStringLiteral("Road trip"));
        manager->setActivePlaylist(evening);
        manager->setSelectedPlaylist(evening);
        manager->setCurrentIndex(11);

        ProbeInterface ui;
        QString error;
        QVERIFY2(
            ui.build(&error, QStringLiteral("../bin/Skins/Default.skin"), QStringLiteral("default.json")),
            qPrintable(error));
        ElementWidgets elements(ui);
        auto *search = elements.byId<WLineEdit>(7001);
        QVERIFY(search);
        search->setHintText(QStringLiteral("Filter"));

        // The tab bar and the view in their containers, as the engine puts them.
        auto *tabsBox = static_cast<WContainer *>(ui.widgets.value(QStringLiteral("plTabs")));
        auto *listBox = static_cast<WContainer *>(ui.widgets.value(QStringLiteral("plList")));
        QVERIFY(tabsBox && listBox);
        auto *tabs = new KcTabWidget(tabsBox);
        tabs->setSkinElement(playlistElement(*ui.skin, 13001));
        tabsBox->pack(2);
        tabs->setData(manager->playlists());
        tabs->setSelectedTab(evening);
        tabs->setActiveTab(evening);
        auto *view = new KcPlaylistWidget(listBox);
        view->setItemFlags(KcPlaylistWidget::RowSecondLine | KcPlaylistWidget::RowPlayTime |
                           KcPlaylistWidget::RowRating | KcPlaylistWidget::RowSwitcher);
        view->setFirstLineTemplate(playlist::splitTemplate(QStringLiteral("{TL} - {AT}")));
        view->setSecondLineTemplate(playlist::splitTemplate(QStringLiteral("{FS} :: {SR}, {BT}")));
        view->setSecondLineAlpha(153);
        view->setSkinElement(playlistElement(*ui.skin, 16001));
        auto *scroll = new WScrollBar;
        scroll->setSkinElement(playlistElement(*ui.skin, 10001));
        view->setVerticalScrollBar(scroll);
        listBox->pack(1);
        connect(search, &QLineEdit::textChanged, view, &KcPlaylistWidget::slotSetFilter);
        connect(manager, &KcPlaylistManager::progress, view, &KcPlaylistWidget::tracksProgress);

        ui.playlist->move(60, 40);
        ui.playlist->resize(460, 620);
        ui.playlist->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui.playlist));
        QTest::keyClicks(search, QStringLiteral("number 1"));
        QCOMPARE(view->proxyModel()->rowCount(), 111);
        view->selectionModel()->select(view->proxyModel()->index(4, 0), QItemSelectionModel::Select);
        view->setFocus();

        // An addition of 200 files that stops after reading the first 73:
        // the later ones wait for the gate.
        QSemaphore gate;
        m_provider.gate = &gate;
        m_provider.gatedFrom = 73;
        QSignalSpy progress(manager, &KcPlaylistManager::progress);
        QVERIFY(manager->addFiles(evening, FakeTagProvider::makeFiles(m_dir.filePath(QStringLiteral("new")),
                                                                      QStringLiteral("new"), 200)));
        // The addition reads and stores at the background class: while
        // other programs keep the processors busy it gets only a share of
        // them, so only the test's own time-out bounds it.
        QVERIFY(QTest::qWaitFor([&] { return !progress.isEmpty() && progress.last().at(2).toInt() == 73; },
                                kctest::waitMs(240000)));
        QTest::qWait(300);

        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        const QString folder = kctree::bin("/../tests/screenshots");
        QDir().mkpath(folder);
        QVERIFY(screen.save(folder + QStringLiteral("/playlist_window.png")));

        // The progress band is drawn at the bottom of the view in the skin's
        // progress colour.
        const QImage image = screen.toImage();
        const QRect shown(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
        const QColor chunk = view->progress()->chunkBrush.color();
        bool chunkSeen = false;
        for (int x = shown.left(); x < shown.center().x() && !chunkSeen; ++x)
            for (int y = shown.bottom() - 24; y <= shown.bottom() && !chunkSeen; ++y)
                chunkSeen = image.pixelColor(x, y) == chunk;
        QVERIFY(chunkSeen);

        m_provider.gate = nullptr;
        gate.release(1000);
        QVERIFY(QTest::qWaitFor([&] { return !manager->isProcessing(); }, kctest::waitMs(240000)));
    }
};

QTEST_MAIN(TestX11KcPlaylistShot)
#include "tst_x11_kcplaylistshot.moc"
