// The playlist row delegate: its texts and areas, the state frames it
// paints, and row heights.
#include "widgets/kcplaylistdelegate.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrack.h"
#include "library/audio/kcaudiotracktraits.h"
#include "library/playlist/kcplaylist.h"
#include "library/playlist/kcplaylistitemtraits.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/kcplaylisttraits.h"
#include "skins/kcadvancedimage.h"
#include "skins/kcskinelement.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "tests/library/playlists/playlistfixture.h"
#include "widgets/kcplaylistwidget.h"

#include <QPainter>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The index is the frame number counted from the top of the picture, so a sampled colour tells
// which frame was painted.
const QList<QColor> frameColors{Qt::red, Qt::green, Qt::blue, Qt::gray};

// A row picture of four solid frames of height each, in frameColors.
void addRowPicture(KcSkinElement &element, int role, int height)
{
    QImage image(40, 4 * height, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (int frame = 0; frame < 4; ++frame)
        painter.fillRect(0, frame * height, 40, height, frameColors[frame]);
    // Painting must be finished before the image is handed on.
    painter.end();
    KcSkinPixmap record;
    record.image = new KcAdvancedImage(image);
    record.role = role;
    // Columns 2 to 37 of the 40, which leaves 2 px out at either side.
    record.rects = {QRect(2, 0, 36, height)};
    element.setPixmap(record);
}

} // namespace

// Checks the row delegate in three ways. The text functions are static and are compared with
// tables of inputs. Heights and the rating area are asked of the delegate that a real
// KcPlaylistWidget owns, as its flags and skin element decide them. The state frames are read back
// as pixel colours from the shown view. The rows come from the playlist manager, so load() has to
// run before a view is made.
class TestKcPlaylistDelegate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Gives each load() a database file of its own, so no rows of an earlier test are left in it.
    int m_databases = 0;
    std::unique_ptr<PlaylistFixture> m_fixture;

    // One playlist: a plain track, a missing file, a disabled item; loaded,
    // selected and active.
    ulong load()
    {
        m_fixture.reset(new PlaylistFixture(m_dir.filePath(QStringLiteral("db%1").arg(++m_databases))));
        playlist::KcPlaylistManager::setDatabase(m_fixture->db);
        library::audio::KcAudioLibrary::setDatabase(m_fixture->db);
        auto stored = QSharedPointer<playlist::KcPlaylist>::create();
        stored->setName(QStringLiteral("Rows"));
        stored->setType(1);
        kdb::KcTransaction transaction(m_fixture->db);
        // Four items: rows 0 and 3 are plain, row 1 has a missing file and row 2 is disabled.
        for (int i = 0; i < 4; ++i) {
            auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
            track->setTitle(QStringLiteral("Title %1").arg(i));
            track->setFile(QStringLiteral("/music/%1.mp3").arg(i));
            track->setExists(i != 1);
            track->setLength(245);
            // Stored from the inside out: the track before the item that refers to it, the items
            // before their playlist.
            m_fixture->db->persist(track);
            auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
            item->setEntity(track);
            item->setEnabled(i != 2);
            m_fixture->db->persist(item);
            stored->addItem(item);
        }
        m_fixture->db->persist(stored);
        // Committed before the manager loads, so that it reads complete rows. The playlist is made
        // active and selected after that, by its stored id.
        transaction.commit();
        auto *manager = playlist::KcPlaylistManager::instance();
        manager->loadPlaylists();
        manager->setActivePlaylist(stored->id());
        manager->setSelectedPlaylist(stored->id());
        return stored->id();
    }

private Q_SLOTS:
    void timeText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("queue");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        // 245 s is 4 minutes and 5 seconds, and queue position 3 goes in front in brackets. Hours
        // appear from the first full one: 3725 s is 3600 + 120 + 5.
        QTest::newRow("queued") << 245 << 3 << true << "[3] 04:05";
        QTest::newRow("hours") << 3725 << 0 << true << "01:02:05";
        // The queue prefix keeps its trailing space when no time follows.
        QTest::newRow("queued, time hidden") << 245 << 3 << false << "[3] ";
        // 90000 s less a day of 86400 s leaves 3600 s, shown as one hour.
        QTest::newRow("wraps at a day") << 25 * 3600 << 0 << true << "01:00:00";
        QTest::newRow("hidden") << 245 << 0 << false << "";
    }
    void timeText()
    {
        QFETCH(int, seconds);
        QFETCH(int, queue);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QCOMPARE(KcPlaylistDelegate::timeText(seconds, queue, shown), text);
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The step to the next unit lies above 1024, not at it: 1024 is still given in bytes, 1536
        // becomes 1.5 kb.
        QTest::newRow("1024") << qint64(1024) << "1024.0 b";
        QTest::newRow("1536") << qint64(1536) << "1.5 kb";
        QTest::newRow("3 MiB") << qint64(3145728) << "3.0 mb";
        // Mb is the largest unit, so 5 GiB shows as 5 x 1024 = 5120 mb.
        QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << "5120.0 mb";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(KcPlaylistDelegate::sizeText(bytes), text);
    }

    void areasAndHeights()
    {
        load();
        KcSkinElement element;
        KcPlaylistWidget view;
        view.setItemFlags(KcPlaylistWidget::RowSecondLine | KcPlaylistWidget::RowPlayTime |
                          KcPlaylistWidget::RowRating | KcPlaylistWidget::RowSwitcher);
        view.setSkinElement(&element);
        KcPlaylistDelegate *delegate = view.rowDelegate();
        const QStyleOptionViewItem option;
        // Taken afresh each time: every flag or skin change lays the rows out again.
        const auto row = [&view] { return view.proxyModel()->index(0, 0); };
        const int fontHeight = QFontMetrics(KcColoredFont()).height();
        // Without row pictures the font decides: two lines of the font's height plus 2 each, and 2
        // more for the row. A single line comes to the height plus 4.
        QCOMPARE(delegate->sizeHint(option, row()).height(), 2 * (fontHeight + 2) + 2);
        view.setItemFlags(KcPlaylistWidget::RowPlayTime);
        QCOMPARE(delegate->sizeHint(option, row()).height(), fontHeight + 4);
        QVERIFY(delegate->ratingArea(QRect(0, 0, 300, 40)).isEmpty());

        // With pictures the row takes the height of the picture for its kind: 22 for the single
        // line, 40 for two lines, whatever the font.
        addRowPicture(element, SkinPixmapFull, 40);
        addRowPicture(element, SkinPixmapShort, 22);
        QImage stars(4 * 10, 5 * 9, QImage::Format_ARGB32);
        stars.fill(Qt::yellow);
        KcSkinPixmap rating;
        rating.image = new KcAdvancedImage(stars);
        rating.role = SkinPixmapRating;
        element.setPixmap(rating);
        // Five stars, each a quarter of the picture's width (10 px) and a fifth of its height (9
        // px), make the 50 x 9 area expected below.
        element.setProperty(SkinPropertyCount, 5);
        view.setSkinElement(&element);
        QCOMPARE(delegate->sizeHint(option, row()).height(), 22);
        view.setItemFlags(KcPlaylistWidget::RowSecondLine | KcPlaylistWidget::RowPlayTime |
                          KcPlaylistWidget::RowRating | KcPlaylistWidget::RowSwitcher);
        QCOMPARE(delegate->sizeHint(option, row()).height(), 40);
        // A view with uniform heights measures one row for all, so the height must not differ
        // between items.
        QVERIFY(view.uniformRowHeights());
        // Five 10 px stars ending 8 px before the right edge, centred in the
        // lower half and lifted by 2.
        QCOMPARE(delegate->ratingArea(QRect(0, 0, 300, 40)), QRect(243, 23, 50, 9));
    }

    void stateFrames()
    {
        const ulong id = load();
        KcSkinElement element;
        addRowPicture(element, SkinPixmapShort, 24);
        KcPlaylistWidget view;
        view.setItemFlags(KcPlaylistWidget::RowPlayTime);
        view.setSkinElement(&element);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *manager = playlist::KcPlaylistManager::instance();
        QSortFilterProxyModel *proxy = view.proxyModel();
        auto frameAt = [&](int row) {
            const QImage shot = view.viewport()->grab().toImage();
            const QRect rect = view.visualRect(proxy->index(row, 0));
            // Taken 5 px from the right end and 1 px below the top, a spot meant to show the frame
            // and not the row's text.
            return QColor(shot.pixel(rect.right() - 5, rect.top() + 1));
        };
        QCOMPARE(frameAt(0), frameColors[0]);
        view.selectionModel()->select(proxy->index(0, 0), QItemSelectionModel::Select);
        QCOMPARE(frameAt(0), frameColors[1]);
        // Makes row 3 the current track, which has frame 2; selection alone gave frame 1.
        manager->setCurrentIndex(3);
        QCOMPARE(frameAt(3), frameColors[2]);
        // A missing file shows frame 3 only while selected.
        QCOMPARE(frameAt(1), frameColors[0]);
        view.selectionModel()->select(proxy->index(1, 0), QItemSelectionModel::Select);
        QCOMPARE(frameAt(1), frameColors[3]);
        // A disabled item keeps the frame of its playing state.
        manager->setCurrentIndex(2);
        QCOMPARE(frameAt(2), frameColors[2]);
        Q_UNUSED(id);
    }
};

// The test class is declared in this source file, so its moc output has to be included below.
QTEST_MAIN(TestKcPlaylistDelegate)
#include "tst_kcplaylistdelegate.moc"
