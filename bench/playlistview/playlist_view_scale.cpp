// playlist_view_scale [SKIN]: builds a database with two playlists of
// 10,000 and 100,000 tracks, loads them through the playlist manager and
// measures the playlist view on each, offscreen in an 800 x 600 view, with
// the skin SKIN, a package or a "skin.xml" (default: the Default skin beside
// the player):
//   first_paint_ms          binding the playlist and painting the view
//   scroll_paint_median_ms  one screen painted at 100 random scroll values
//   scroll_paint_max_ms
//   hover_200_ms            200 pointer moves across the rating stars, each
//                           followed by the paint of what it invalidated
//   filter_a_ms, filter_ab_ms, filter_clear_ms   quick filter keystrokes
//   sort_title_ms, sort_back_ms
//   select_all_ms, invert_ms
//   drop_10k_ms             re-ordering 10,000 rows from the middle by a drop
//                           onto the first row, less the rewrite of the stored
//                           order (drop_10k_write_ms; drop_10k_total_ms with it)
//   resize_20_ms            20 resizes, the scroll value kept
//   cache_peak_mb           row cache during a thumb drag top to bottom
//   filter_word_total_ms, filter_word_rows, filter_word_max_ms
//                           the word "title 42" typed a letter at a time,
//                           each pass run to its end, then cleared
//   filter_keystroke_max_ms the longest the view was busy at once over
//                           that word and the three keystrokes (headline)
// Figures of the 10,000-row playlist carry the suffix "_10k".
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
#include "widgets/kcplaylistdelegate.h"
#include "widgets/kcplaylistproxymodel.h"
#include "widgets/kcplaylistwidget.h"
#include "widgets/wscrollbar.h"

#include <QApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QWindow>

#include "tests/fixtures/kcbuildtree.h"
#include <algorithm>
#include <cstdio>

namespace
{
quint32 storePlaylist(const QSharedPointer<kdb::KcDatabase> &db, const QString &name, int count)
{
    auto list = QSharedPointer<playlist::KcPlaylist>::create();
    list->setName(name);
    list->setType(1);
    kdb::KcTransaction transaction(db);
    for (int i = 0; i < count; ++i) {
        auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
        track->setFile(QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - Song title %4.mp3")
                           .arg(i / 10 % 2000)
                           .arg(i / 10)
                           .arg(i % 10 + 1)
                           .arg(i));
        track->setTitle(QStringLiteral("Song title %1").arg((i * 7919) % count));
        track->setFileExtension(QStringLiteral("mp3"));
        track->setExists(true);
        track->setLength(150 + i % 300);
        track->setRating(i % 6);
        track->setFileSize(3000000 + i);
        track->setBitRate(320);
        track->setSampleRate(44100);
        track->setChannels(2);
        db->persist(track);
        auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
        item->setEntity(track);
        db->persist(item);
        list->addItem(item);
    }
    db->persist(list);
    transaction.commit();
    return list->id();
}

double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The view with its drop handler in reach: offscreen, a drag cannot run
// through the platform, so the drop is handed to the view directly.
class DropView : public KcPlaylistWidget
{
public:
    using KcPlaylistWidget::dropEvent;
};

// Paints the view now, as the next frame would.
void paint(KcPlaylistWidget &view)
{
    view.viewport()->repaint();
}

// Shows the view and waits until its window may be painted: before that a
// repaint paints nothing.
void showExposed(KcPlaylistWidget &view)
{
    view.show();
    while (!view.windowHandle() || !view.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

void print(const char *name, const QString &suffix, double value)
{
    std::printf("%s%s: %.1f\n", name, qPrintable(suffix), value);
}

double measure(KcSkinElement *element, KcSkinElement *scroll, ulong id, const QString &suffix)
{
    playlist::KcPlaylistManager *manager = playlist::KcPlaylistManager::instance();
    manager->setSelectedPlaylist(id);
    const int rows = manager->itemCount(id);

    QElapsedTimer timer;
    timer.start();
    DropView view;
    view.setItemFlags(0x2 | 0x4 | 0x8 | 0x10);
    view.setSkinElement(element);
    // The skinned scroll bar, installed as the player installs it.
    if (scroll) {
        auto *bar = new WScrollBar;
        bar->setSkinElement(scroll);
        view.setVerticalScrollBar(bar);
    }
    view.resize(800, 600);
    showExposed(view);
    paint(view);
    print("first_paint_ms", suffix, ms(timer));
    if (view.rowDelegate()->cachedRows() == 0)
        std::printf("warning%s: the first paint drew no row\n", qPrintable(suffix));

    QScrollBar *bar = view.verticalScrollBar();
    QList<double> paints;
    QRandomGenerator random(42);
    for (int i = 0; i < 100; ++i) {
        bar->setValue(random.bounded(bar->maximum() + 1));
        timer.restart();
        paint(view);
        paints << ms(timer);
    }
    std::sort(paints.begin(), paints.end());
    print("scroll_paint_median_ms", suffix, (paints[49] + paints[50]) / 2);
    print("scroll_paint_max_ms", suffix, paints.last());

    bar->setValue(bar->maximum() / 2);
    paint(view);
    const QRect first = view.visualRect(view.proxyModel()->index(bar->value(), 0));
    const QRect stars = view.rowDelegate()->ratingArea(QRect(0, 0, first.width(), first.height()));
    timer.restart();
    for (int i = 0; i < 200; ++i) {
        const int row = i % 10;
        const QPoint at(stars.left() + (i * 7) % std::max(1, stars.width()),
                        first.top() + row * first.height() + stars.center().y());
        QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        // What the move invalidated is painted, as the next frame would.
        QApplication::processEvents();
    }
    print("hover_200_ms", suffix, ms(timer));

    // A word typed into the quick filter, a letter at a time: each
    // keystroke's own work and each slice of the pass it starts, the
    // rows shown painted once the pass is through.
    const auto *filter = qobject_cast<KcPlaylistProxyModel *>(view.proxyModel());
    double typedMax = 0;
    const QString word = QStringLiteral("title 42");
    timer.restart();
    QElapsedTimer whole;
    whole.start();
    for (qsizetype length = 1; length <= word.size(); ++length) {
        timer.restart();
        view.slotSetFilter(word.left(length));
        paint(view);
        typedMax = std::max(typedMax, ms(timer));
        while (filter && filter->filtering()) {
            timer.restart();
            QApplication::processEvents();
            paint(view);
            typedMax = std::max(typedMax, ms(timer));
        }
    }
    print("filter_word_total_ms", suffix, ms(whole));
    print("filter_word_rows", suffix, view.proxyModel()->rowCount());
    timer.restart();
    view.slotSetFilter(QString());
    paint(view);
    typedMax = std::max(typedMax, ms(timer));
    print("filter_word_max_ms", suffix, typedMax);

    double slowest = 0;
    for (const auto &[name, text] :
         {std::pair{"filter_a_ms", "a"}, {"filter_ab_ms", "ab"}, {"filter_clear_ms", ""}}) {
        timer.restart();
        view.slotSetFilter(QString::fromLatin1(text));
        paint(view);
        const double spent = ms(timer);
        slowest = std::max(slowest, spent);
        print(name, suffix, spent);
    }

    timer.restart();
    view.onSetSortRole(34);
    paint(view);
    print("sort_title_ms", suffix, ms(timer));
    timer.restart();
    view.onSetSortRole(-1);
    paint(view);
    print("sort_back_ms", suffix, ms(timer));

    timer.restart();
    view.slotSelectTracks(2);
    paint(view);
    print("select_all_ms", suffix, ms(timer));
    timer.restart();
    view.slotSelectTracks(3);
    paint(view);
    print("invert_ms", suffix, ms(timer));

    // 10,000 rows from the middle dragged onto the first row. The drop
    // rewrites the playlist's stored order; that write is timed on its own
    // (the stored list put out of step, then written back in full; the
    // fastest of three, so that a slow write never hides the view's share)
    // and taken off.
    QSortFilterProxyModel *proxy = view.proxyModel();
    const int moved = std::min(10000, rows / 2);
    const int top = (rows - moved) / 2;
    const QItemSelection dragged(proxy->index(top, 0), proxy->index(top + moved - 1, 0));
    bar->setValue(top);
    paint(view);
    double dropMs = 0;
    view.runDrag = [&](QDrag *drag, Qt::DropActions offered, Qt::DropAction proposed) {
        bar->setValue(0);
        paint(view);
        const QPoint onFirst = view.visualRect(proxy->index(0, 0)).center();
        QDropEvent drop(onFirst, offered, drag->mimeData(), Qt::LeftButton, {});
        drop.setDropAction(proposed);
        QElapsedTimer dropTimer;
        dropTimer.start();
        view.dropEvent(&drop);
        paint(view);
        dropMs = ms(dropTimer);
    };
    const auto firstMoved = manager->item(id, top);
    const QPoint from = view.visualRect(proxy->index(top, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, from, view.viewport()->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(view.viewport(), &press);
    view.selectionModel()->select(dragged, QItemSelectionModel::ClearAndSelect);
    const QPoint to = from + QPoint(0, 40);
    QMouseEvent drag(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drag);
    if (manager->item(id, 0) != firstMoved || view.selectionModel()->selectedRows().size() != moved)
        std::printf("warning%s: the drop moved nothing\n", qPrintable(suffix));
    const QSharedPointer<sdk::playlist::KiPlaylist> stored = manager->playlist(id);
    const QList<QSharedPointer<sdk::playlist::KiPlaylistItem>> order = manager->items(id);
    double writeMs = 0;
    for (int round = 0; round < 3; ++round) {
        stored->clearItems();
        stored->insertItems(order.mid(1) + order.mid(0, 1), 0);
        manager->savePlaylist(stored);
        stored->clearItems();
        stored->insertItems(order, 0);
        timer.restart();
        manager->savePlaylist(stored);
        writeMs = round == 0 ? ms(timer) : std::min(writeMs, ms(timer));
    }
    print("drop_10k_total_ms", suffix, dropMs);
    print("drop_10k_write_ms", suffix, writeMs);
    print("drop_10k_ms", suffix, std::max(0.0, dropMs - writeMs));

    bar->setValue(bar->maximum() / 3);
    const int kept = bar->value();
    timer.restart();
    for (int i = 0; i < 20; ++i) {
        view.resize(800 - (i % 2) * 40, 600 - (i % 2) * 30);
        QApplication::processEvents();
    }
    print("resize_20_ms", suffix, ms(timer));
    if (bar->value() != kept)
        std::printf("resize_moved_scroll%s: %d\n", qPrintable(suffix), bar->value() - kept);

    double peak = 0;
    for (int step = 0; step <= 200; ++step) {
        bar->setValue(bar->maximum() * step / 200);
        paint(view);
        peak = std::max(peak, view.rowDelegate()->cachedBytes() / (1024.0 * 1024.0));
    }
    print("cache_peak_mb", suffix, peak);
    return std::max(slowest, typedMax);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QString skinPath = kctree::bin("/Skins/Default.skin");
    if (argc > 1)
        skinPath = QString::fromLocal8Bit(argv[1]);
    else if (!QFile::exists(skinPath))
        skinPath = kctree::bin("/Skins/Default/skin.xml");

    QTemporaryDir dir;
    const QSharedPointer<kdb::KcDatabase> db =
        kdb::KcDatabase::open(dir.filePath(QStringLiteral("database.data")));
    library::KcLibrarySchema::prepare(db);
    QElapsedTimer timer;
    timer.start();
    const quint32 small = storePlaylist(db, QStringLiteral("Ten thousand"), 10000);
    const quint32 large = storePlaylist(db, QStringLiteral("Hundred thousand"), 100000);
    std::printf("build_s: %.1f\n", timer.nsecsElapsed() / 1e9);
    library::audio::KcAudioLibrary::setDatabase(db);
    playlist::KcPlaylistManager::setDatabase(db);
    playlist::KcPlaylistManager *manager = playlist::KcPlaylistManager::instance();
    manager->loadPlaylists();
    manager->setActivePlaylist(large);

    KcAudioPlayerSkin skin;
    KcSkinElement *element = nullptr;
    KcSkinElement *scroll = nullptr;
    if (skin.load(skinPath, false)) {
        element = playlistElement(skin, 16001);
        scroll = playlistElement(skin, 10001);
    }
    std::printf("skin: %s\n", element ? qPrintable(skinPath) : "none");

    measure(element, scroll, small, QStringLiteral("_10k"));
    const double headline = measure(element, scroll, large, QString());
    std::printf("filter_keystroke_max_ms: %.1f\n", headline);
    delete manager;
    library::audio::KcAudioLibrary::instance()->stopAllThreads();
    return 0;
}
