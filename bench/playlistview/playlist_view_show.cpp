// playlist_view_show SKIN [SHOT.png]: a harness to look at the
// playlist view: the tab bar of the skin SKIN (a package or a "skin.xml") and playlist view with the skin's
// scroll bar over a playlist
// of 300 tracks with ratings, some missing or disabled, one playing, the filter "1" typed, one row selected
// and the progress report of an addition at 730 of 2000 files. With SHOT it grabs the window into that file
// after two seconds and quits; without it the window stays until closed.
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kcplaylisttraits.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinelement.h"
#include "tests/fixtures/playlistelement.h"
#include "widgets/kcplaylistwidget.h"
#include "widgets/kctabwidget.h"
#include "widgets/wscrollbar.h"

#include <QApplication>
#include <QDir>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    KcAudioPlayerSkin skin;
    // Exit status 2 means that no skin was given, 1 that the skin did not load; otherwise it is
    // what the event loop returned.
    if (!skin.load(QString::fromLocal8Bit(argv[1]), false))
        return 1;
    // The database file lives in a folder that is deleted on return, so every run starts with an
    // empty library.
    QTemporaryDir dir;
    const auto db = kdb::KcDatabase::open(dir.filePath(QStringLiteral("database.data")));
    library::KcLibrarySchema::prepare(db);
    const QStringList artists{"Nina Berg", "The Quiet Hours", "Lumen Drift", "Ada Moreau", "Harbour Lights"};
    auto list = QSharedPointer<playlist::KcPlaylist>::create();
    list->setName(QStringLiteral("Evening"));
    list->setType(1);
    {
        // One transaction covers all 601 persist calls: 300 tracks, 300 items and the list, which
        // goes last, once everything in it is written.
        kdb::KcTransaction transaction(db);
        for (int i = 0; i < 300; ++i) {
            auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
            track->setTitle(QStringLiteral("Song number %1").arg(i + 1));
            // For i = 0 this gives "Nina Berg - Song number 1.mp3" in the home folder. Only the
            // path is stored; no such file is created.
            track->setFile(QStringLiteral("%1/%2 - Song number %3.mp3")
                               .arg(QDir::homePath(), artists[i % 5])
                               .arg(i + 1));
            // Marks i = 5, 22, 39 and so on as missing, 18 tracks in all.
            track->setExists(i % 17 != 5);
            // Lengths run from 140 to 439 and none repeats, as 37 and 300 share no factor; i = 9
            // gives 140 + 33 = 173.
            track->setLength(140 + (i * 37) % 300);
            track->setRating(i % 6);
            track->setBitRate(320);
            track->setSampleRate(44100);
            track->setFileExtension(QStringLiteral("mp3"));
            db->persist(track);
            auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
            item->setEntity(track);
            // Disables i = 7, 18, 29 and so on. The step differs from that of the missing tracks,
            // so both states meet only at i = 73 and 260.
            item->setEnabled(i % 11 != 7);
            db->persist(item);
            list->addItem(item);
        }
        db->persist(list);
        transaction.commit();
    }
    library::audio::KcAudioLibrary::setDatabase(db);
    playlist::KcPlaylistManager::setDatabase(db);
    auto *manager = playlist::KcPlaylistManager::instance();
    manager->loadPlaylists();
    manager->createAudioPlaylist(QStringLiteral("Morning"));
    manager->setActivePlaylist(list->id());
    manager->setSelectedPlaylist(list->id());
    manager->setCurrentIndex(11);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Playlist"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *tabs = new KcTabWidget(&window);
    tabs->setSkinElement(playlistElement(skin, 13001));
    tabs->setData(manager->playlists());
    tabs->setSelectedTab(manager->selectedPlaylist());
    tabs->setActiveTab(manager->activePlaylist());
    auto *view = new KcPlaylistWidget(&window);
    view->setItemFlags(0x2 | 0x4 | 0x8 | 0x10);
    view->setSecondLineAlpha(153);
    view->setSkinElement(playlistElement(skin, 16001));
    // Without this element in the skin the view keeps its own scroll bar.
    if (KcSkinElement *scroll = playlistElement(skin, 10001)) {
        auto *bar = new WScrollBar;
        bar->setSkinElement(scroll);
        view->setVerticalScrollBar(bar);
    }
    QObject::connect(manager, &playlist::KcPlaylistManager::progress, view,
                     &KcPlaylistWidget::tracksProgress);
    layout->addWidget(tabs);
    layout->addWidget(view);
    window.resize(420, 560);
    window.show();
    view->slotSetFilter(QStringLiteral("1"));
    // Row 4 is counted in the filtered rows, so the filter has to be set first; before it, the
    // same index would mean another track.
    view->selectionModel()->select(view->proxyModel()->index(4, 0), QItemSelectionModel::Select);
    // Calls the slot directly, as no addition is running; the manager's signal is connected to the
    // same slot.
    view->tracksProgress(list->id(), 2000, 730, QStringLiteral("Adding files..."), Qt::HANDLE(quintptr(1)));
    if (argc > 2) {
        const QString shot = QString::fromLocal8Bit(argv[2]);
        // The path is captured by value because it goes out of scope before the timer fires;
        // window and application outlive the event loop. Closing the window earlier ends the run
        // without a picture.
        QTimer::singleShot(2000, &window, [&window, &application, shot] {
            window.grab().save(shot);
            application.quit();
        });
    }
    const int result = application.exec();
    // The library's threads stop here, while the application, the database and its folder still
    // exist; these locals are destroyed on return.
    library::audio::KcAudioLibrary::instance()->stopAllThreads();
    return result;
}
