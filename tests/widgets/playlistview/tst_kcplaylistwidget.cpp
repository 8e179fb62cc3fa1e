// The playlist view over the real playlist manager and a database: playing,
// filter and sort, selection memory, gestures, drag and drop, and the row
// commands of its menus.
#include "widgets/kcplaylistwidget.h"

#include "common/kcmodalboxrecorder.h"
#include "core/kccoreengine.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/audio/kcsavefailures.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kcplaylisttraits.h"
#include "library/playlist/ketrackrole.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "tests/fixtures/fakesoundengine.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/library/playlists/faketagprovider.h"
#include "tests/library/playlists/playlistfixture.h"
#include "widgets/kcdirmodelitem.h"
#include "widgets/kcfolderselector.h"
#include "widgets/kcplaylistdelegate.h"

#include <QCheckBox>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

using playlist::KcPlaylistManager;
using Item = QSharedPointer<sdk::playlist::KiPlaylistItem>;

namespace
{
// Additions read and store at the background class: while other programs
// keep the processors busy they get only a share of them.
const int AdditionMs = kctest::waitMs(60000);

// The view with its drop handlers in reach: offscreen, a drag cannot be
// driven through the platform, so drops are handed to the view directly.
class DropView : public KcPlaylistWidget
{
public:
    using KcPlaylistWidget::dragMoveEvent;
    using KcPlaylistWidget::dropEvent;
};

// A drag event whose source proposes an action of its own (a file manager
// proposes Move).
template <class Event> class Proposing : public Event
{
public:
    // The base class works out a proposed action of its own from the offered ones, so both fields
    // are overwritten after it has run. The base depends on the template parameter, hence the
    // "this->" in front of its members.
    Proposing(Qt::DropActions offered, const QMimeData *data, Qt::DropAction proposed)
        : Event(QPoint(50, 50), offered, data, Qt::LeftButton, {})
    {
        this->m_defaultAction = proposed;
        this->m_dropAction = proposed;
    }
};

} // namespace

// Runs the real view, playlist manager, audio library and core engine together, with a fake sound
// engine and a fake tag provider at the ends. initTestCase() wires these once; each test then
// calls load() for a fresh database and builds its view on it, and cleanup() waits for background
// work before the next one. Drags, message boxes and the opening of folders are caught through
// runDrag, KiModalBoxes and openUrl, so nothing waits for a user. Results are checked in the view,
// in the manager and in the database.
class TestKcPlaylistWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counted up by each load(). It names the database and also the track files, so equal titles
    // in two tests do not share a file. Two lists of one load() that hold the same title do share
    // it.
    int m_databases = 0;
    FakeTagProvider m_provider;
    // Handed to the plugin manager in initTestCase() and kept here to read its calls and state.
    FakeSoundEngine *m_engine = nullptr;
    std::unique_ptr<PlaylistFixture> m_fixture;
    // The one instance of the program, fetched in initTestCase(). It outlives each test, so
    // connections from it must end with the test's own objects.
    KcPlaylistManager *m_manager = nullptr;

    // Stores an audio playlist of tracks with these titles (files that
    // exist, by artist-less tracks) and answers its id. With an album
    // image, the tracks whose titles begin with "image" are all on that one
    // file, a minute apart.
    quint32 store(const QString &name, const QStringList &titles, const QString &image = QString())
    {
        auto stored = QSharedPointer<playlist::KcPlaylist>::create();
        stored->setName(name);
        stored->setType(1);
        kdb::KcTransaction transaction(m_fixture->db);
        // Sets the start of each track on the image: 0, 60000 and 120000 for three of them. Tracks
        // with files of their own do not count.
        int imageTracks = 0;
        for (const QString &title : titles) {
            const bool onImage = !image.isEmpty() && title.startsWith(QLatin1String("image"));
            const QString file =
                onImage ? image : m_dir.filePath(QStringLiteral("%1-%2.mp3").arg(m_databases).arg(title));
            // Opening for writing creates the file empty, which is enough: the tests look at its
            // existence and its path. It is closed at the end of the round.
            QFile touch(file);
            touch.open(QIODevice::WriteOnly);
            auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
            track->setTitle(title);
            track->setFile(file);
            if (onImage)
                track->setStart(60000 * imageTracks++);
            track->setExists(true);
            track->setLength(200);
            // The track is stored before the item that refers to it, and the items before the
            // playlist that lists them.
            m_fixture->db->persist(track);
            auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
            item->setEntity(track);
            m_fixture->db->persist(item);
            stored->addItem(item);
        }
        m_fixture->db->persist(stored);
        // Committed here, so that loadPlaylists() in load() finds the whole playlist.
        transaction.commit();
        return stored->id();
    }
    // A fresh database with the playlists, loaded by the manager; the first
    // one selected and active.
    QList<quint32> load(const QList<QStringList> &lists, const QString &image = QString())
    {
        // The counter goes up before store() runs, as store() builds its file names from it.
        m_fixture.reset(new PlaylistFixture(m_dir.filePath(QStringLiteral("db%1").arg(++m_databases))));
        KcPlaylistManager::setDatabase(m_fixture->db);
        library::audio::KcAudioLibrary::setDatabase(m_fixture->db);
        QList<quint32> ids;
        for (const QStringList &titles : lists)
            ids << store(QStringLiteral("List %1").arg(ids.size() + 1), titles, image);
        // The manager knows the new ids only after loading, so activating and selecting come last.
        // At least one list is needed, since the first id is used.
        m_manager->loadPlaylists();
        m_manager->setActivePlaylist(ids.first());
        m_manager->setSelectedPlaylist(ids.first());
        return ids;
    }
    // Titles in the order of the given model. For the view's proxy that is what is shown, after
    // filter and sort.
    static QStringList titles(const QAbstractItemModel *model)
    {
        QStringList result;
        for (int row = 0; row < model->rowCount(); ++row)
            result << model->index(row, 0).data(int(KeTrackRole::Title)).toString();
        return result;
    }
    // Titles in the manager's own order, which the view's filter and sort do not touch. Comparing
    // it with titles() tells a change of the playlist from a change of the view.
    QStringList storedTitles(quint32 id)
    {
        QStringList result;
        for (const Item &item : m_manager->items(id))
            result << item->title();
        return result;
    }
    static QList<int> selectedRows(const KcPlaylistWidget &view)
    {
        QList<int> rows;
        for (const QModelIndex &index : view.selectionModel()->selectedRows())
            rows << index.row();
        // The selection lists rows in the order of its ranges, not from top to bottom, so they are
        // sorted to be comparable.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static void show(KcPlaylistWidget &view)
    {
        view.resize(400, 300);
        view.show();
        // A failing QVERIFY returns from this helper alone; the calling test goes on, with the
        // failure recorded.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // Presses at from and moves to to with the left button held.
    static void dragFrom(KcPlaylistWidget &view, QPoint from, QPoint to)
    {
        QTest::mouseMove(view.viewport(), from);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        // Built by hand, so that the move says the left button is held.
        QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &move);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    }
    static QStringList abc(int count)
    {
        QStringList result;
        // Two digits with leading zeros, so that text order is number order: t02 comes before t10.
        for (int i = 0; i < count; ++i)
            result << QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The names must be set before QSettings is first used, because its default constructor
        // takes its store from them. The clear() then empties this test's settings and no others.
        QCoreApplication::setOrganizationName(QStringLiteral("KestrellaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_kcplaylistwidget"));
        QSettings().clear();
        // Lets the item pointer travel in a signal's arguments, where the spies read it back with
        // value<Item>().
        qRegisterMetaType<Item>();
        // The library gets the address of the member provider in place of real tag plugins, so
        // titles come from the fake one.
        library::audio::KcAudioLibrary::instance()->setTrackProviders(
            [this](QAtomicInt *) { return QList<KiPlugin *>{&m_provider}; }, [](QAtomicInt *) {});
        m_manager = KcPlaylistManager::instance();
        KcCoreEngine::instance()->init();
        m_engine = new FakeSoundEngine;
        QVERIFY(KcPluginManager::instance()->setSoundEngine(m_engine));
    }
    void cleanup()
    {
        // Runs after every test and every data row. Additions go on in the background, and one
        // still running would work on while the next load() replaces the database.
        KcCoreEngine::instance()->slotStop();
        QTRY_VERIFY_WITH_TIMEOUT(!m_manager->isProcessing(), AdditionMs);
    }

    void doubleClickActivatesAndPlays_data()
    {
        QTest::addColumn<int>("sortRole");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("otherActive");
        QTest::addColumn<QString>("played");
        // The test clicks shown row 0 each time, so the expected title is the one that filter and
        // sort bring to the top: delta as stored, alpha by title, echo as the only match of "ech".
        QTest::newRow("playlist order") << -1 << "" << false << "delta";
        QTest::newRow("sorted by title") << int(KeTrackRole::Title) << "" << false << "alpha";
        QTest::newRow("filtered") << -1 << "ech" << false << "echo";
        QTest::newRow("another playlist active") << -1 << "" << true << "delta";
    }
    void doubleClickActivatesAndPlays()
    {
        QFETCH(int, sortRole);
        QFETCH(QString, filter);
        QFETCH(bool, otherActive);
        QFETCH(QString, played);
        const QList<quint32> ids = load({{"delta", "alpha", "charlie", "echo"}, {"other"}});
        // The selected playlist stays the first one, so the double click has to activate it as
        // well as play.
        if (otherActive)
            m_manager->setActivePlaylist(ids[1]);
        KcPlaylistWidget view;
        // The view only announces the track; this connection is what makes the engine play it.
        connect(&view, &KcPlaylistWidget::currentTrackChanged, KcCoreEngine::instance(),
                &KcCoreEngine::slotPlayTrack);
        show(view);
        view.onSetSortRole(sortRole);
        view.slotSetFilter(filter);
        // Made after sorting and filtering, so it counts nothing but the clicks.
        QSignalSpy playing(&view, &KcPlaylistWidget::currentTrackChanged);
        // Emptied so that the first "open(" found below belongs to this double click.
        m_engine->calls.clear();
        const QRect row = view.visualRect(view.proxyModel()->index(0, 0));
        // As with a real mouse, a plain click comes before the double click. The two together must
        // announce the track once.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(playing.size(), 1);
        QCOMPARE(playing.first().first().value<Item>()->title(), played);
        QCOMPARE(m_manager->activePlaylist(), ulong(ids[0]));
        QTRY_COMPARE(m_engine->state(), int(StatePlaying));
        // The titles are part of the file names that store() makes, so the opened path tells which
        // track it was.
        QVERIFY(m_engine->calls.filter(QStringLiteral("open(")).first().contains(played));
    }

    void filterSortAndGestures()
    {
        const QList<quint32> ids = load({{"one"}, {"delta", "alpha", "charlie", "bravo"}, {"three"}});
        // The middle list of three, so that a stroke has a neighbour to go to on both sides.
        m_manager->setSelectedPlaylist(ids[1]);
        KcPlaylistWidget view;
        show(view);
        QSortFilterProxyModel *proxy = view.proxyModel();
        view.slotSetFilter(QStringLiteral("zzq"));
        QCOMPARE(proxy->rowCount(), 0);
        // Matching ignores case and looks anywhere in the title: "HA" is found in alpha and in
        // charlie.
        view.slotSetFilter(QStringLiteral("HA"));
        QCOMPARE(titles(proxy), (QStringList{"alpha", "charlie"}));
        view.slotSetFilter(QString());
        QCOMPARE(proxy->rowCount(), 4);
        view.onSetSortRole(int(KeTrackRole::Title));
        QCOMPARE(titles(proxy), (QStringList{"alpha", "bravo", "charlie", "delta"}));
        // Role -1 ends sorting and brings back the stored order.
        view.onSetSortRole(-1);
        QCOMPARE(titles(proxy), (QStringList{"delta", "alpha", "charlie", "bravo"}));

        // A leftward stroke goes to the next higher id, a rightward one to the
        // next lower; at the ends nothing happens.
        QSignalSpy previous(&view, &KcPlaylistWidget::signalPreviousPlaylist);
        QSignalSpy next(&view, &KcPlaylistWidget::signalNextPlaylist);
        // A press and a release 150 px apart with the right button, without a move in between: the
        // distance between the two points decides.
        auto stroke = [&view](int dx) {
            QTest::mousePress(view.viewport(), Qt::RightButton, {}, QPoint(200, 100));
            QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, QPoint(200 + dx, 100));
        };
        stroke(-150);
        QCOMPARE(m_manager->selectedPlaylist(), ulong(ids[2]));
        // The last playlist is already shown, so this stroke changes nothing and sends no signal,
        // which leaves the count at 1.
        stroke(-150);
        QCOMPARE(m_manager->selectedPlaylist(), ulong(ids[2]));
        QCOMPARE(previous.size(), 1);
        stroke(150);
        stroke(150);
        // The third stroke to the right is at the first playlist already, hence two signals for
        // three strokes.
        stroke(150);
        QCOMPARE(m_manager->selectedPlaylist(), ulong(ids[0]));
        QCOMPARE(next.size(), 2);
        // The right button also opens the track menu, which a stroke must not do.
        QVERIFY(!view.trackMenu()->isVisible());
    }

    void selectionIsKeptPerPlaylistAndAcrossResizes()
    {
        const QList<quint32> ids = load({abc(40), abc(3)});
        KcPlaylistWidget view;
        show(view);
        QSortFilterProxyModel *proxy = view.proxyModel();
        // Two separate ranges, rows 5 to 7 and row 2, so that a memory of one range or of one row
        // would not pass.
        QItemSelection selection(proxy->index(5, 0), proxy->index(7, 0));
        selection.select(proxy->index(2, 0), proxy->index(2, 0));
        view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        m_manager->setSelectedPlaylist(ids[1]);
        QCOMPARE(selectedRows(view), QList<int>{});
        m_manager->setSelectedPlaylist(ids[0]);
        QCOMPARE(selectedRows(view), (QList<int>{2, 5, 6, 7}));

        // Making a row current also changes the selection, so the four rows are selected again
        // after it. The scroll position is set last, since going to row 20 may scroll.
        view.setCurrentIndex(proxy->index(20, 0));
        selection = QItemSelection(proxy->index(5, 0), proxy->index(7, 0));
        selection.select(proxy->index(2, 0), proxy->index(2, 0));
        view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        view.verticalScrollBar()->setValue(10);
        for (const QSize size : {QSize(300, 200), QSize(500, 350), QSize(420, 260)}) {
            view.resize(size);
            // Lets the layout that follows the resize happen before the position is read.
            QCoreApplication::processEvents();
            QCOMPARE(view.verticalScrollBar()->value(), 10);
            QCOMPARE(view.currentIndex().row(), 20);
            QCOMPARE(selectedRows(view), (QList<int>{2, 5, 6, 7}));
        }

        // 40 rows less the 4 selected ones leaves 36.
        view.slotSelectTracks(int(KcPlaylistWidget::TrackSelection::Invert));
        QCOMPARE(selectedRows(view).size(), 36);
        view.slotSelectTracks(int(KcPlaylistWidget::TrackSelection::All));
        QCOMPARE(selectedRows(view).size(), 40);
        view.slotSelectTracks(int(KcPlaylistWidget::TrackSelection::None));
        QCOMPARE(selectedRows(view).size(), 0);
    }

    void dragWithinReordersTheStoredPlaylist_data()
    {
        QTest::addColumn<int>("dropRow");
        QTest::addColumn<QList<int>>("order");
        // The rows dragged are 2 and 3. Dropped on a row they go in front of it: on row 10 they
        // end between 9 and 10. Below the last row, written as -1, they go to the end.
        QTest::newRow("on row 10") << 10 << QList<int>{0, 1, 4, 5, 6, 7, 8, 9, 2, 3, 10, 11};
        QTest::newRow("on row 0") << 0 << QList<int>{2, 3, 0, 1, 4, 5, 6, 7, 8, 9, 10, 11};
        QTest::newRow("below the rows") << -1 << QList<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3};
    }
    void dragWithinReordersTheStoredPlaylist()
    {
        QFETCH(int, dropRow);
        QFETCH(QList<int>, order);
        const QStringList names = abc(12);
        const quint32 id = load({names}).first();
        // The stored ids before the drag. The expected result holds the same ids in another order,
        // so an item removed and added anew would be noticed.
        const QList<quint32> before = m_fixture->contents(id);
        DropView view;
        // Tall enough for the twelve rows and for free space under them, where the point at y =
        // 790 must lie.
        view.resize(400, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSortFilterProxyModel *proxy = view.proxyModel();
        view.selectionModel()->select(QItemSelection(proxy->index(2, 0), proxy->index(3, 0)),
                                      QItemSelectionModel::ClearAndSelect);
        const QPoint target =
            dropRow < 0 ? QPoint(100, 790) : view.visualRect(proxy->index(dropRow, 0)).center();
        bool moveAccepted = false;
        // Called by the view in place of a running drag. It plays the other side: a move over the
        // target, then a drop with the action that the view proposes.
        view.runDrag = [&](QDrag *drag, Qt::DropActions offered, Qt::DropAction proposed) {
            QDragMoveEvent move(target, offered, drag->mimeData(), Qt::LeftButton, {});
            view.dragMoveEvent(&move);
            moveAccepted = move.isAccepted();
            QDropEvent drop(target, offered, drag->mimeData(), Qt::LeftButton, {});
            drop.setDropAction(proposed);
            view.dropEvent(&drop);
        };
        const QPoint from = view.visualRect(proxy->index(2, 0)).center();
        // Across the next row: leaving a row for another starts the drag too.
        dragFrom(view, from, from + QPoint(0, view.visualRect(proxy->index(2, 0)).height()));
        // Set inside runDrag, so this also fails if the drag never started.
        QVERIFY(moveAccepted);

        QStringList expected;
        QList<quint32> stored;
        for (int row : order) {
            expected << names[row];
            stored << before[row];
        }
        QCOMPARE(storedTitles(id), expected);
        QCOMPARE(m_fixture->contents(id), stored);
        // The moved rows stay selected at their new place: dropped on row 10, t02 is at row 8 and
        // the selection is 8 and 9.
        const int first = int(expected.indexOf(names[2]));
        QCOMPARE(selectedRows(view), (QList<int>{first, first + 1}));
    }

    // The drag takes the button's release for itself (as QDrag::exec does):
    // the view never sees it, and the next click must still select.
    void firstClickAfterADropSelects()
    {
        const quint32 id = load({abc(8)}).first();
        DropView view;
        show(view);
        QSortFilterProxyModel *proxy = view.proxyModel();
        const QPoint from = view.visualRect(proxy->index(5, 0)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, from);
        QCOMPARE(selectedRows(view), QList<int>{5});
        // Drops the dragged row on the first row.
        view.runDrag = [&](QDrag *drag, Qt::DropActions offered, Qt::DropAction proposed) {
            const QPoint top = view.visualRect(proxy->index(0, 0)).center();
            QDragMoveEvent move(top, offered, drag->mimeData(), Qt::LeftButton, {});
            view.dragMoveEvent(&move);
            QDropEvent drop(top, offered, drag->mimeData(), Qt::LeftButton, {});
            drop.setDropAction(proposed);
            view.dropEvent(&drop);
        };
        // No release follows this press, on purpose: the drag has taken it, and the view is left
        // as if the button were still down.
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        // A step too short for a drag, then one that starts it.
        for (const QPoint to :
             {from + QPoint(0, 1), from - QPoint(0, 2 * view.visualRect(proxy->index(5, 0)).height())}) {
            QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view.viewport(), &move);
        }
        // Row 5 has moved to the top and is selected there.
        QCOMPARE(storedTitles(id).first(), QStringLiteral("t05"));
        QCOMPARE(selectedRows(view), QList<int>{0});

        // The pointer goes to row 2 with no button held, and clicks.
        const QPoint second = view.visualRect(proxy->index(2, 0)).center();
        QTest::mouseMove(view.viewport(), second);
        // The delay is longer than the double click interval, so this click does not count as the
        // second half of a double click with the earlier one.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second,
                          QApplication::doubleClickInterval() + 50);
        QCOMPARE(selectedRows(view), QList<int>{2});
        // After the drop the order is t05, t00, t01 and so on, so removing row 2 must take t01. A
        // stale selection would take another row.
        view.slotRemoveSelected();
        QCOMPARE(titles(proxy), (QStringList{"t05", "t00", "t02", "t03", "t04", "t06", "t07"}));
    }

    void dragOutOffersCopyOfTheFilesInSelectionOrder()
    {
        load({{"a", "b", "c", "d"}});
        KcPlaylistWidget view;
        show(view);
        QSortFilterProxyModel *proxy = view.proxyModel();
        // Row 3 is selected before row 1, so the expected order d, b differs from the order of the
        // rows.
        view.selectionModel()->select(proxy->index(3, 0), QItemSelectionModel::Select);
        view.selectionModel()->select(proxy->index(1, 0), QItemSelectionModel::Select);
        QStringList formats;
        QList<QUrl> urls;
        QByteArray marker;
        Qt::DropActions offered;
        Qt::DropAction proposed = Qt::IgnoreAction;
        // Records what the drag offers and returns without a drop. The data is copied here because
        // the drag object belongs to the view.
        view.runDrag = [&](QDrag *drag, Qt::DropActions actions, Qt::DropAction action) {
            formats = drag->mimeData()->formats();
            urls = drag->mimeData()->urls();
            marker = drag->mimeData()->data(QStringLiteral("application/x-kestrella-tracks"));
            offered = actions;
            proposed = action;
        };
        const QPoint from = view.visualRect(proxy->index(1, 0)).center();
        // 40 px to the side, still within the row: the distance alone is enough to start a drag.
        dragFrom(view, from, from + QPoint(40, 0));
        QVERIFY(formats.contains(QStringLiteral("text/uri-list")));
        QCOMPARE(marker, QByteArray("1"));
        QCOMPARE(proposed, Qt::CopyAction);
        // Copy alone: a file manager told Move would take the file away.
        QCOMPARE(offered, Qt::DropActions(Qt::CopyAction));
        QCOMPARE(urls.size(), 2);
        QVERIFY(urls[0].toLocalFile().endsWith(QStringLiteral("-d.mp3")));
        QVERIFY(urls[1].toLocalFile().endsWith(QStringLiteral("-b.mp3")));
    }

    void dropOfAFolderAndTwoFilesAsksForFoldersThenFiles()
    {
        const quint32 id = load({{"x"}}).first();
        const QString folder = m_dir.filePath(QStringLiteral("dropped%1").arg(m_databases));
        const QString inner = folder + QStringLiteral("/inner");
        QVERIFY(QDir().mkpath(inner));
        FakeTagProvider::makeFiles(inner, QStringLiteral("in"), 3);
        // These two lie beside the inner folder, not in it. Only the inner folder is dropped as a
        // folder, so they can arrive only by their own addresses.
        const QStringList loose = FakeTagProvider::makeFiles(folder, QStringLiteral("loose"), 2);
        DropView view;
        show(view);
        QStringList asked;
        // Both handlers note the request and pass it to the manager, so the test sees the order of
        // the signals and the resulting playlist.
        connect(&view, &KcPlaylistWidget::signalAddDirs, this,
                [&](QStringList dirs, bool clear, bool recursive) {
                    QVERIFY(!clear && recursive);
                    asked << QStringLiteral("dirs:") + dirs.join(QLatin1Char('|'));
                    m_manager->addDirs(m_manager->selectedPlaylist(), dirs, recursive);
                });
        connect(&view, &KcPlaylistWidget::signalAddFiles, this, [&](QStringList files, bool clear) {
            QVERIFY(!clear);
            asked << QStringLiteral("files:") + files.join(QLatin1Char('|'));
            m_manager->addFiles(m_manager->selectedPlaylist(), files);
        });
        QSignalSpy missing(&view, &KcPlaylistWidget::signalMissingDropped);
        QMimeData data;
        const QString gone = m_dir.filePath(QStringLiteral("missing.mp3"));
        // Mixed on purpose: a file, the folder, a missing path and the other file, with the files
        // against their name order.
        data.setUrls({QUrl::fromLocalFile(loose[1]), QUrl::fromLocalFile(inner), QUrl::fromLocalFile(gone),
                      QUrl::fromLocalFile(loose[0])});
        QDropEvent drop(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        view.dropEvent(&drop);
        // Folders first, then the files in drop order; the missing path is
        // named apart, to be told.
        QCOMPARE(asked, (QStringList{QStringLiteral("dirs:") + inner,
                                     QStringLiteral("files:") + loose[1] + QLatin1Char('|') + loose[0]}));
        QCOMPARE(missing.size(), 1);
        QCOMPARE(missing.first().first().toStringList(), QStringList{gone});
        // The two requests are two library jobs; the playlist takes the
        // folder's tracks first, then the files in drop order.
        QTRY_COMPARE_WITH_TIMEOUT(m_manager->itemCount(id), 6, AdditionMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_manager->isProcessing(), AdditionMs);
        // Leaves out the track "x" that was there before the drop.
        const QStringList added = storedTitles(id).mid(1);
        // The order inside the folder is left open: only the number of its tracks among the first
        // three is checked.
        QCOMPARE(added.mid(0, 3).filter(QRegularExpression(QStringLiteral("^in "))).size(), 3);
        QCOMPARE(added.mid(3), (QStringList{QStringLiteral("loose 1"), QStringLiteral("loose 0")}));
        QCOMPARE(m_fixture->contents(id).size(), 6);
    }

    // Dropped stream addresses go with the files, in drop order, to be
    // added as stations; an address of another kind names no file.
    void droppedAddressesGoWithTheFiles()
    {
        load({{"x"}});
        const QStringList files = FakeTagProvider::makeFiles(m_dir.path(), QStringLiteral("beside"), 1);
        DropView view;
        show(view);
        QSignalSpy added(&view, &KcPlaylistWidget::signalAddFiles);
        QMimeData data;
        // QUrl turns the scheme into lower case, which is why HTTPS is expected back as https. The
        // smb address is the one that is left out.
        data.setUrls({QUrl(QStringLiteral("ftp://files.example/a.mp3")), QUrl::fromLocalFile(files.first()),
                      QUrl(QStringLiteral("smb://nas/b.mp3")),
                      QUrl(QStringLiteral("HTTPS://radio.example/live"))});
        QDropEvent drop(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        view.dropEvent(&drop);
        // One signal carries the stream addresses and the file together, which keeps their order.
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().first().toStringList(),
                 (QStringList{QStringLiteral("ftp://files.example/a.mp3"), files.first(),
                              QStringLiteral("https://radio.example/live")}));
    }

    // Files of another program are added as a copy (or a link), whatever
    // the source proposes: a source told Move deletes the originals.
    void dropFromAnotherProgramIsNeverAMove_data()
    {
        QTest::addColumn<Qt::DropActions>("offered");
        QTest::addColumn<int>("answered"); // Qt::DropAction; IgnoreAction: refused
        // Copy is taken where it is offered, link comes next, and an offer of Move alone is
        // refused.
        QTest::newRow("copy, move or link")
            << (Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) << int(Qt::CopyAction);
        QTest::newRow("move or link") << (Qt::MoveAction | Qt::LinkAction) << int(Qt::LinkAction);
        QTest::newRow("move only") << Qt::DropActions(Qt::MoveAction) << int(Qt::IgnoreAction);
    }
    void dropFromAnotherProgramIsNeverAMove()
    {
        QFETCH(Qt::DropActions, offered);
        QFETCH(int, answered);
        load({{"x"}});
        const QStringList files = FakeTagProvider::makeFiles(m_dir.path(), QStringLiteral("dropped"), 1);
        DropView view;
        show(view);
        QSignalSpy added(&view, &KcPlaylistWidget::signalAddFiles);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(files.first())});
        const bool accepted = answered != int(Qt::IgnoreAction);
        // Move is proposed even where Copy is offered, so an answer that just accepts the proposal
        // would fail here.
        Proposing<QDragMoveEvent> move(offered, &data, Qt::MoveAction);
        view.dragMoveEvent(&move);
        QCOMPARE(move.isAccepted(), accepted);
        // The action is compared only for an accepted event; for a refused one nothing is asked of
        // it.
        if (accepted)
            QCOMPARE(int(move.dropAction()), answered);
        Proposing<QDropEvent> drop(offered, &data, Qt::MoveAction);
        view.dropEvent(&drop);
        QCOMPARE(drop.isAccepted(), accepted);
        if (accepted)
            QCOMPARE(int(drop.dropAction()), answered);
        // A refused drop must not add the file either.
        QCOMPARE(added.size(), accepted ? 1 : 0);
    }

    // The folder typed into the selector is walked to, selected and
    // remembered; ticked, it is what OK gives, and its tracks join the
    // playlist as the engine adds them.
    void folderSelectorAddsATickedFolderAndRemembersIt()
    {
        const quint32 id = load({{"x"}}).first();
        const QString folder = m_dir.filePath(QStringLiteral("picked%1").arg(m_databases));
        FakeTagProvider::makeFiles(folder, QStringLiteral("picked"), 3);
        {
            // Lives in a block of its own, so it is gone before the second selector is opened.
            KcFolderSelector selector;
            auto *field = selector.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
            auto *tree = selector.findChild<QTreeView *>(QStringLiteral("treeView"));
            // The field is filled some time after the selector is made. The folder is typed only
            // after that, so the late filling cannot replace it.
            QTRY_VERIFY_WITH_TIMEOUT(!field->text().isEmpty(), kctest::waitMs(30000));
            field->setText(folder);
            QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->hasSelection() &&
                                         tree->selectionModel()->selectedIndexes().first().data(
                                             KcDirModelItem::PathRole) == folder,
                                     kctest::waitMs(30000));
            // Remembered when the check of the typed folder answers.
            QTRY_COMPARE_WITH_TIMEOUT(QSettings().value(QStringLiteral("FolderSelectorPath")).toString(),
                                      folder, kctest::waitMs(30000));
            const QModelIndex picked = tree->selectionModel()->selectedIndexes().first();
            // Ticks the folder through the model, as a click on its check box would.
            QVERIFY(tree->model()->setData(picked, Qt::Checked, Qt::CheckStateRole));
            selector.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            QCOMPARE(selector.result(), int(QDialog::Accepted));
            // Exactly the ticked folder, without its parents or other entries.
            QCOMPARE(selector.selectedPaths().keys(), QStringList{folder});
            QVERIFY(m_manager->addDirs(id, selector.selectedPaths().keys(), selector.isRecursive()));
        }
        // The track "x" and the three files of the folder.
        QTRY_COMPARE_WITH_TIMEOUT(m_manager->itemCount(id), 4, AdditionMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_manager->isProcessing(), AdditionMs);
        QCOMPARE(QSettings().value(QStringLiteral("FolderSelectorPath")).toString(), folder);
        // A new selector reads the remembered path from the settings and must open at it.
        KcFolderSelector again;
        auto *field = again.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
        QTRY_COMPARE_WITH_TIMEOUT(field->text(), folder, kctest::waitMs(30000));
    }

    void removalStopsThePlayingItemFirst()
    {
        const quint32 id = load({abc(8)}).first();
        // Row 6 plays, so that rows above it can be removed first and the row itself afterwards.
        m_manager->setCurrentIndex(6);
        KcPlaylistWidget view;
        show(view);
        QSortFilterProxyModel *proxy = view.proxyModel();
        // Both signals write into one list, so their order can be checked and not just that they
        // came.
        QStringList events;
        connect(&view, &KcPlaylistWidget::signalStopPlaying, this, [&] { events << QStringLiteral("stop"); });
        // Tied to the view: the manager outlives this test, events does not.
        connect(m_manager, &KcPlaylistManager::playlistDataChanged, &view,
                [&] { events << QStringLiteral("data"); });

        // The hot key: no stop, the selection stays.
        view.selectionModel()->select(QItemSelection(proxy->index(4, 0), proxy->index(5, 0)),
                                      QItemSelectionModel::ClearAndSelect);
        view.slotRemoveSelected();
        // Two rows above the playing one are gone, so its index goes from 6 to 4 while the same
        // track plays on.
        QCOMPARE(m_manager->currentIndex(), 4);
        QVERIFY(!events.contains(QStringLiteral("stop")));
        QVERIFY(view.selectionModel()->hasSelection());

        // The menu removing the playing row stops first and clears the selection.
        events.clear();
        // The playing track is at row 4 now, after the first removal.
        view.selectionModel()->select(proxy->index(4, 0), QItemSelectionModel::ClearAndSelect);
        // The menu's entries are taken by position: 3 removes the selected tracks from the
        // playlist, and other tests use 1 for queueing and 4 for deleting from disk.
        view.trackMenu()->actions().at(3)->trigger();
        // The stop must come before the first change of the playlist. value() gives an empty
        // string for an empty list, so a missing signal fails the comparison and nothing worse.
        QCOMPARE(events.value(0), QStringLiteral("stop"));
        QVERIFY(!view.selectionModel()->hasSelection());
        // Eight tracks less two by the hot key and one by the menu.
        QCOMPARE(m_manager->itemCount(id), 5);
    }

    // A rating the library could not store goes back in the row, and the
    // loss is told: a database found damaged while the player runs by its
    // one notice (given when the damage was found, not again), a refused
    // write as a save that failed.
    void aRatingNotStoredIsTakenBack_data()
    {
        QTest::addColumn<bool>("damaged");
        // A refused write first: the losses of a spell are told once.
        QTest::newRow("refused write") << false;
        QTest::newRow("damage found while running") << true;
    }
    void aRatingNotStoredIsTakenBack()
    {
        QFETCH(bool, damaged);
        const quint32 id = load({abc(2)}).first();
        KcPlaylistWidget view;
        show(view);
        const QModelIndex row = view.proxyModel()->index(1, 0);
        // Held from before the rating, to see that the item itself goes back and not just the text
        // of its row.
        const Item item = m_manager->items(id).at(1);
        int damageTold = 0;
        m_fixture->db->setDamageObserver([&] { ++damageTold; });
        auto *library = library::audio::KcAudioLibrary::instance();
        QSignalSpy told(library->saveFailures(), &library::audio::KcSaveFailures::signalSaveFailed);
        // Two ways to make the write fail: the database is marked as damaged, which tells the
        // observer at once, or a trigger aborts each update of the track table.
        if (damaged)
            m_fixture->db->markDamaged();
        else
            m_fixture->execute("CREATE TRIGGER refuse BEFORE UPDATE ON \"KcAudioTrack\" "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END");

        view.setRating(row, 4);
        // The new rating shows at once, before the library has tried to store it.
        QCOMPARE(row.data(int(KeTrackRole::Rating)).toInt(), 4);
        // Waits until the library's threads have ended, so the write has been tried and has failed
        // when the checks below begin.
        QVERIFY(library->stopAllThreads(QDeadlineTimer(AdditionMs)));
        // Waited for, as the way back to the item runs through the event loop.
        QTRY_COMPARE(item->rating(), 0);
        QCOMPARE(row.data(int(KeTrackRole::Rating)).toInt(), 0);
        // One of the two notices comes, never both: the damage is told once by the observer, the
        // refused write once as a failed save.
        QCOMPARE(damageTold, damaged ? 1 : 0);
        QCOMPARE(told.count(), damaged ? 0 : 1);
        // Nothing of the rating may have reached the table.
        QCOMPARE(m_fixture->count("SELECT count(*) FROM \"KcAudioTrack\" WHERE \"rating\" <> 0"), 0);
        if (!damaged)
            m_fixture->execute("DROP TRIGGER refuse");
    }

    // A right click on the space below the rows offers only what the
    // current selection allows, also when no row was pressed before.
    void rightClickBelowTheRowsOffersWhatTheSelectionAllows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("selected");
        QTest::newRow("empty playlist") << 0 << 0;
        QTest::newRow("one row chosen") << 3 << 1;
        QTest::newRow("two rows chosen") << 3 << 2;
    }
    void rightClickBelowTheRowsOffersWhatTheSelectionAllows()
    {
        QFETCH(int, rows);
        QFETCH(int, selected);
        load({abc(rows)});
        KcPlaylistWidget view;
        show(view);
        QSortFilterProxyModel *proxy = view.proxyModel();
        // With no rows selected the proxy may be empty, so no range is built for it.
        if (selected > 0)
            view.selectionModel()->select(QItemSelection(proxy->index(0, 0), proxy->index(selected - 1, 0)),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // 5 px above the lower edge of the view; the next line makes sure that no row lies there.
        const QPoint below(10, view.viewport()->height() - 5);
        QVERIFY(!view.indexAt(below).isValid());
        // Pressed and released at the same point, so it is a click and not a stroke to another
        // playlist.
        QTest::mousePress(view.viewport(), Qt::RightButton, {}, below);
        QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, below);
        QMenu *menu = view.trackMenu();
        QTRY_VERIFY(menu->isVisible());
        const QList<QAction *> actions = menu->actions();
        // Entries 0, 6 and 7 work on a single track and need exactly one selected row. Entries 1,
        // 3 and 4 take any number from one up, so with two rows the groups differ.
        for (int one : {0, 6, 7})
            QCOMPARE(actions.at(one)->isEnabled(), selected == 1);
        for (int any : {1, 3, 4})
            QCOMPARE(actions.at(any)->isEnabled(), selected >= 1);
        // An open popup would take the mouse events of the next test.
        menu->hide();
    }

    // The queue belongs to the playing playlist: shown another one, "Add
    // track to queue" is disabled with its reason, and a middle click says it.
    void queueingOnlyFromThePlayingPlaylist_data()
    {
        QTest::addColumn<bool>("playingShown");
        QTest::newRow("playing playlist") << true;
        QTest::newRow("another playlist") << false;
    }
    void queueingOnlyFromThePlayingPlaylist()
    {
        QFETCH(bool, playingShown);
        const QList<quint32> ids = load({abc(3), abc(3)});
        // load() made the first playlist active and selected. Selecting the second changes what is
        // shown and leaves the first as the playing one.
        if (!playingShown)
            m_manager->setSelectedPlaylist(ids[1]);
        KcPlaylistWidget view;
        show(view);
        const QRect row = view.visualRect(view.proxyModel()->index(1, 0));
        // Chooses row 1, so that the menu's entries are set for a selected track.
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, row.center());
        QAction *queue = view.trackMenu()->actions().at(1);
        QCOMPARE(queue->isEnabled(), playingShown);
        // The reason stands in the tool tip exactly when the entry is disabled. It is fetched
        // through the widget's own tr(), so the two texts agree in any language.
        QCOMPARE(queue->toolTip() ==
                     KcPlaylistWidget::tr("Only tracks of the playing playlist can be queued"),
                 !playingShown);
        QVERIFY(view.trackMenu()->toolTipsVisible());

        // The middle click goes a way of its own past the menu, so it has to keep the same rule.
        QTest::mousePress(view.viewport(), Qt::MiddleButton, {}, row.center());
        QTest::mouseRelease(view.viewport(), Qt::MiddleButton, {}, row.center());
        const Item item = m_manager->items(playingShown ? ids[0] : ids[1]).at(1);
        // 1 is the first place in the queue, 0 means not queued.
        QCOMPARE(item->queue(), playingShown ? 1 : 0);
        QCOMPARE(QToolTip::text().isEmpty(), playingShown);
        // The tool tip is shared by the whole program, and a leftover would spoil the check of the
        // next data row.
        QToolTip::hideText();
    }

    void deleteFromDiskAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void deleteFromDiskAsksFirst()
    {
        QFETCH(bool, yes);
        const quint32 id = load({{"keep", "gone", "also"}}).first();
        // The paths are read now, because the items leave the playlist when the answer is yes.
        const QStringList files{m_manager->item(id, 1)->file(), m_manager->item(id, 2)->file()};
        KcPlaylistWidget view;
        show(view);
        KcModalBoxRecorder boxes;
        // Answers the question in place of the user; a real box would wait for a click.
        boxes.answer = [yes](const QString &) { return int(yes ? QMessageBox::Yes : QMessageBox::No); };
        KiModalBoxes::setCurrent(&boxes);
        // Runs on every way out, also when a failed check returns early. It is declared after the
        // recorder and so runs before the recorder is destroyed, which leaves no pointer to a dead
        // object.
        const auto restore = qScopeGuard([] { KiModalBoxes::setCurrent(nullptr); });
        QSortFilterProxyModel *proxy = view.proxyModel();
        view.selectionModel()->select(QItemSelection(proxy->index(1, 0), proxy->index(2, 0)),
                                      QItemSelectionModel::ClearAndSelect);
        view.trackMenu()->actions().at(4)->trigger();
        // One question for both files, not one each.
        QCOMPARE(boxes.recorded.size(), 1);
        QVERIFY(boxes.recorded.first().startsWith(QStringLiteral("Confirm delete\t")));
        // The two chosen rows go and "keep" stays; with No all three remain.
        QCOMPARE(m_manager->itemCount(id), yes ? 1 : 3);
        for (const QString &file : files)
            QCOMPARE(QFile::exists(file), !yes);
    }

    // The rows move while the question is open: an addition lands above the
    // chosen row of a sorted list, or a second start opens its file in a new
    // playlist that is selected. Yes deletes the chosen track's file and
    // removes its row, and nothing else.
    void deleteFromDiskDeletesWhatWasChosen_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("addition above it") << "addition";
        QTest::newRow("another playlist selected") << "playlist";
    }
    void deleteFromDiskDeletesWhatWasChosen()
    {
        QFETCH(QString, meanwhile);
        // The second playlist has three tracks as well, so a deletion by row number would find a
        // wrong one there instead of nothing.
        const QList<quint32> ids = load({{"charlie", "delta", "bravo"}, {"other", "more", "most"}});
        // The files of both playlists except the chosen one. The addition below joins its own
        // file, and all of them must still exist at the end.
        QStringList kept;
        for (const quint32 id : ids)
            for (const Item &item : m_manager->items(id))
                if (item->title() != QLatin1String("delta"))
                    kept << item->file();
        const QString chosen = m_manager->item(ids[0], 1)->file();
        KcPlaylistWidget view;
        show(view);
        // The next check shows the resulting title order. It moves delta from stored row 1 to
        // shown row 2, so the two numberings cannot be mixed up unnoticed.
        view.onSetSortRole(34);
        QSortFilterProxyModel *proxy = view.proxyModel();
        QCOMPARE(titles(proxy), (QStringList{"bravo", "charlie", "delta"}));
        view.selectionModel()->select(proxy->index(2, 0), QItemSelectionModel::ClearAndSelect);

        KcModalBoxRecorder boxes;
        // Runs while the question is open, between the choice and the deletion.
        boxes.answer = [&](const QString &) {
            // The new title begins with "alpha" and sorts to the top, which pushes delta from row
            // 2 to row 3. The wait makes sure that it is in the view before Yes is given.
            if (meanwhile == QLatin1String("addition")) {
                const QString folder = m_dir.filePath(QStringLiteral("arriving%1").arg(m_databases));
                kept << FakeTagProvider::makeFiles(folder, QStringLiteral("alpha"), 1);
                m_manager->addFile(ids[0], kept.constLast());
                (void)QTest::qWaitFor([&] { return proxy->rowCount() == 4; }, AdditionMs);
            } else {
                m_manager->setSelectedPlaylist(ids[1]);
            }
            return int(QMessageBox::Yes);
        };
        KiModalBoxes::setCurrent(&boxes);
        const auto restore = qScopeGuard([] { KiModalBoxes::setCurrent(nullptr); });
        view.trackMenu()->actions().at(4)->trigger();
        QCOMPARE(boxes.recorded.size(), 1);
        QVERIFY(!QFile::exists(chosen));
        for (const QString &file : std::as_const(kept))
            QVERIFY2(QFile::exists(file), qPrintable(file));
        QVERIFY(!storedTitles(ids[0]).contains(QStringLiteral("delta")));
        // Three tracks less delta leaves 2, and with the addition 3.
        QCOMPARE(m_manager->itemCount(ids[0]), meanwhile == QLatin1String("addition") ? 3 : 2);
        QCOMPARE(m_manager->itemCount(ids[1]), 3);
    }

    // One track of an album image: the question names the file and its
    // tracks, and Yes takes the file with every row on it.
    void deleteFromDiskOfAnAlbumImageSaysSo_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("a track of the image") << "image 2"
                                              << "holds 3 tracks" << QStringList{"single"};
        QTest::newRow("a file of its own") << "single"
                                           << "" << QStringList{"image 1", "image 2", "image 3"};
    }
    void deleteFromDiskOfAnAlbumImageSaysSo()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, warning);
        // load() will count m_databases up, but the path is needed as its argument, hence the
        // number ahead.
        const QString image = m_dir.filePath(QStringLiteral("album%1.flac").arg(m_databases + 1));
        // "single" stands between tracks of the image, so the rows to be taken out are not next to
        // each other.
        const quint32 id = load({{"image 1", "image 2", "single", "image 3"}}, image).first();
        KcPlaylistWidget view;
        show(view);
        KcModalBoxRecorder boxes;
        boxes.answer = [](const QString &) { return int(QMessageBox::Yes); };
        KiModalBoxes::setCurrent(&boxes);
        const auto restore = qScopeGuard([] { KiModalBoxes::setCurrent(nullptr); });
        QSortFilterProxyModel *proxy = view.proxyModel();
        // Found by title, so the data rows need not name row numbers.
        const int row = int(titles(proxy).indexOf(chosen));
        view.selectionModel()->select(proxy->index(row, 0), QItemSelectionModel::ClearAndSelect);
        view.trackMenu()->actions().at(4)->trigger();
        QCOMPARE(boxes.recorded.size(), 1);
        const QString asked = boxes.recorded.first();
        QCOMPARE(asked.contains(image), !warning.isEmpty());
        // Every string contains the empty one, so contains() alone would be true for the row
        // without a warning. The check in front makes that row compare false with false.
        QCOMPARE(!warning.isEmpty() && asked.contains(warning), !warning.isEmpty());
        QTEST(storedTitles(id), "remaining");
        // Only a track of the image takes the image file away; deleting "single" leaves it.
        QCOMPARE(QFile::exists(image), warning.isEmpty());
    }

    // Without a program to open folders the user is told, not left
    // wondering why nothing happened.
    void openLocationWithoutAProgramSaysSo()
    {
        const quint32 id = load({{"here"}}).first();
        KcPlaylistWidget view;
        show(view);
        QList<QUrl> opened;
        // Takes the place of the system's opener: it notes the address and answers false, which
        // means that no program took it.
        view.openUrl = [&](const QUrl &url) {
            opened << url;
            return false;
        };
        KcModalBoxRecorder boxes;
        KiModalBoxes::setCurrent(&boxes);
        const auto restore = qScopeGuard([] { KiModalBoxes::setCurrent(nullptr); });
        view.selectionModel()->select(view.proxyModel()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        // Searched by its text, so this test does not depend on the entry's position in the menu.
        QAction *open = nullptr;
        for (QAction *action : view.trackMenu()->actions())
            if (action->text() == QLatin1String("Open location of the track"))
                open = action;
        QVERIFY(open);
        // Has to be announced before the trigger. It also checks the warning, as the test fails
        // when an announced message does not come.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^KcPlaylistWidget::onTriggerActionOpenLocation: "
                                                            "no program opens ")));
        open->trigger();
        // The folder that holds the track is opened, not the track's file.
        const QString folder = QFileInfo(m_manager->item(id, 0)->file()).absolutePath();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        QCOMPARE(boxes.recorded.size(), 1);
        // The message names the folder, so the user can still go there by hand.
        QVERIFY2(boxes.recorded.first().contains(folder), qPrintable(boxes.recorded.first()));
    }
};

QTEST_MAIN(TestKcPlaylistWidget)
#include "tst_kcplaylistwidget.moc"
