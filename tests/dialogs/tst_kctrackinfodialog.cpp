// The track information dialog over a real library database: what it shows,
// and that Save stores exactly what the user edited and nothing else.
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "common/kchashfilesstorage.h"
#include "dialogs/kckestrellaheaderwidget.h"
#include "dialogs/kctrackinfodialog.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrack.h"
#include "library/db/kcdatabase.h"
#include "library/db/kctransaction.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kcplaylistmanager.h"

using library::audio::KcAudioLibrary;
using playlist::KcPlaylistManager;
using sdk::library::audio::KiAudioTrack;

namespace
{
// A QTextEdit does not give this text back unchanged: its plain text has "\n" for line breaks and
// an ordinary space for the no-break space. Lyrics written back from an untouched editor would
// therefore differ from the stored ones, and the tests would notice.
const QString Lyrics = QStringLiteral("one\r\ntwo\u00a0three");

// Lets a test compare the bytes of the audio file before and after a save without keeping them.
QByteArray md5(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5);
}
} // namespace

// The tests share one temporary directory and one database, set up once in initTestCase(). They
// stay apart because storedItem() names its file after the running test and row() reads by track
// id. Dialogs are never shown; widgets are reached through child().
class TestKcTrackInfoDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after the directory, so this handle is released before the directory is removed, as
    // members are destroyed in reverse order.
    QSharedPointer<kdb::KcDatabase> db;
    // Set by storedItem(), so it is meaningful only after that call in the same test.
    QString wav;

    // Both the type and the object name must match. Otherwise findChild returns null, and callers
    // use the pointer straight away.
    template <class T> static T *child(QWidget &dialog, const char *name)
    {
        return dialog.findChild<T *>(QLatin1String(name));
    }

    // A stored track of a file of its own (`wav`): album "Live" made without an artist and
    // with a cover, year 0, track number 20000, lyrics with "\r\n" and a
    // no-break space; and a stored playlist item over it.
    QSharedPointer<playlist::KcPlaylistItem> storedItem()
    {
        // One file per test function. A second call within the same test would write over the
        // first file and use the same path.
        wav = dir.filePath(QStringLiteral("%1.wav").arg(QTest::currentTestFunction()));
        QFile file(wav);
        // QVERIFY cannot be used here because it returns without a value, so failures come back as
        // a null item that each caller has to check.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The explicit length of 16 is needed because the header contains zero bytes, which would
        // otherwise end the string early. The filler only gives the file some content to compare.
        file.write(QByteArray("RIFF\x2c\0\0\0WAVEfmt ", 16) + QByteArray(4000, '\x11'));
        file.close();
        KcAudioLibrary *library = KcAudioLibrary::instance();
        const QSharedPointer<KiAudioTrack> track = library->createTrack(wav, 0);
        QPixmap red(64, 64);
        red.fill(Qt::red);
        // The empty first argument makes an album without an artist, the starting point for the
        // test that adds one.
        const auto album = library->album({}, QStringLiteral("Live"));
        album->setCover(library->bitmapFromPixmap(red));
        track->setAlbum(album);
        track->setTitle(QStringLiteral("Song"));
        track->setYear(0);
        // Deliberately above the 10000 that the dialog's spin box can show, so a save that copied
        // the editor's value back would be caught.
        track->setTrackNumber(20000);
        track->setComment(QStringLiteral("old"));
        track->setLyrics(Lyrics);
        if (!library->saveTrack(track))
            return {};
        auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
        // The track is held through its audio interface, while the playlist item takes a library
        // entity, hence the cast between the two interfaces.
        item->setEntity(qSharedPointerDynamicCast<sdk::library::KiLibraryEntity>(track));
        if (!KcPlaylistManager::instance()->savePlaylistItem(item))
            return {};
        return item;
    }

    // The stored columns of the track row, by name.
    QVariantMap row(quint32 id)
    {
        kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
        // The left join keeps the track row even when it has no album; the three album columns are
        // then NULL.
        const auto select = transaction.connection().prepare(
            "SELECT t.title, t.year, t.trackNumber, t.diskNumber, t.comment, t.lyrics, t.album, t.artist, "
            "t.composer, t.genre, a.title, a.artist, a.cover FROM KcAudioTrack t LEFT JOIN KcAudioAlbum a "
            "ON a.id = t.album WHERE t.id = " +
            QByteArray::number(id));
        QVariantMap values;
        if (select->step()) {
            // Must stay in the order of the SELECT columns, since values are matched by position:
            // column 10, a.title, becomes "albumTitle". When the id is unknown the map stays
            // empty.
            const QStringList names = {"title",      "year",        "trackNumber", "diskNumber", "comment",
                                       "lyrics",     "album",       "artist",      "composer",   "genre",
                                       "albumTitle", "albumArtist", "albumCover"};
            // NULL becomes an invalid QVariant and anything else becomes text. Tests can thus tell
            // "no value" from 0 or an empty string with isValid(), and compare whole rows with one
            // QCOMPARE.
            for (int column = 0; column < names.size(); ++column)
                values.insert(names.at(column),
                              select->isNull(column) ? QVariant() : QVariant(select->text(column)));
        }
        transaction.commit();
        return values;
    }

    // Runs a single statement in a transaction of its own, committed before returning, so the next
    // save through the dialog already meets the change.
    void execute(const char *sql)
    {
        kdb::KcTransaction transaction(db);
        transaction.connection().prepare(sql)->step();
        transaction.commit();
    }

    // Checks that the button is enabled first, because a click on a disabled button would do
    // nothing. A failed check returns from this helper only, so the click is skipped while the
    // calling test carries on.
    void save(KcTrackInfoDialog &dialog)
    {
        QPushButton *button = child<QPushButton>(dialog, "pushButtonSave");
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase();
    void shows_data();
    void shows();
    void editingOnlyTheCommentChangesOnlyTheComment();
    void aNewArtistTakesTheAlbumAlong();
    void aRefusedSaveKeepsSaveEnabled();
    void anItemWithoutTrackShowsOnly();
    void anEditShowsInEveryPlaylist();
};

// Runs once before the other tests. The schema is prepared before the library and the playlist
// manager receive the database, so neither meets missing tables. Stored files are also directed
// into the temporary directory.
void TestKcTrackInfoDialog::initTestCase()
{
    QVERIFY(dir.isValid());
    core::KcHashFilesStorage::instance()->setRoot(dir.filePath(QStringLiteral("files")));
    db = kdb::KcDatabase::open(dir.filePath(QStringLiteral("database.data")));
    library::KcLibrarySchema::prepare(db);
    KcAudioLibrary::setDatabase(db);
    KcPlaylistManager::setDatabase(db);
}

void TestKcTrackInfoDialog::shows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("size");
    QTest::addColumn<QDateTime>("lastPlays");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("lastPlaysText");
    const QDateTime played(QDate(2012, 3, 5), QTime(14, 7, 40));
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; 1536 bytes are 1.5 times 1024. The time of
    // the last play is shown without its 40 seconds.
    QTest::newRow("file") << 1 << 3725 << 1536 << played << "01:02:05"
                          << "1.50 Kb"
                          << "05.03.2012  14:07";
    // 90000 seconds are 86400 plus 3600, and the full day drops out of the display, leaving one
    // hour. A null date and time reads as "Never".
    QTest::newRow("never played, a day long") << 1 << 90000 << 0 << QDateTime() << "01:00:00"
                                              << "0.00 B"
                                              << "Never";
    QTest::newRow("stream") << 3 << 0 << 0 << QDateTime() << "00:00:00"
                            << "0.00 B"
                            << "Never";
}

void TestKcTrackInfoDialog::shows()
{
    QFETCH(int, type);
    QFETCH(int, length);
    QFETCH(int, size);
    QFETCH(QDateTime, lastPlays);
    QFETCH(QString, duration);
    QFETCH(QString, sizeText);
    QFETCH(QString, lastPlaysText);
    // This track lives only in memory and is never saved, so the captions come from the object
    // itself. Artist, album, cover, year and disc are left unset to exercise the placeholders.
    auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
    track->setType(type);
    track->setTitle(QStringLiteral("Title"));
    track->setLength(length);
    track->setFileSize(size);
    track->setLastPlays(lastPlays);
    track->setFileExtension(type == 3 ? QStringLiteral("STREAM") : QStringLiteral("MP3"));
    track->setBitRate(320);
    track->setSampleRate(44100);
    track->setTrackNumber(7);
    auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
    item->setEntity(track);

    KcTrackInfoDialog dialog;
    dialog.setTrack(item);
    QCOMPARE(dialog.size(), QSize(560, 451));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Track information & tags"));
    QCOMPARE(child<KcKestrellaHeaderWidget>(dialog, "widgetHeader")->title(), dialog.windowTitle());
    QCOMPARE(child<QLabel>(dialog, "labelDuration")->text(), duration);
    QCOMPARE(child<QLabel>(dialog, "labelSize")->text(), sizeText);
    QCOMPARE(child<QLabel>(dialog, "labelLastPlays")->text(), lastPlaysText);
    QCOMPARE(child<QLabel>(dialog, "labelFormat")->text(), track->fileExtension());
    QCOMPARE(child<QLabel>(dialog, "labelBitrate")->text(), QStringLiteral("320"));
    QCOMPARE(child<QLabel>(dialog, "labelSampleRate")->text(), QStringLiteral("44100"));
    QCOMPARE(child<QLabel>(dialog, "labelCover")->text(), QStringLiteral("[ no cover ]"));
    QCOMPARE(child<QLabel>(dialog, "labelArtist")->text(), QString());
    auto *tabs = child<QTabWidget>(dialog, "tabWidget");
    QCOMPARE(tabs->currentIndex(), 0);
    // For type 3 both further tabs must be closed, while the first stays current for every type.
    QCOMPARE(tabs->isTabEnabled(1), type != 3);
    QCOMPARE(tabs->isTabEnabled(2), type != 3);
    QVERIFY(!child<QPushButton>(dialog, "pushButtonSave")->isEnabled());
    QCOMPARE(child<QSpinBox>(dialog, "spinBoxYear")->text(), QStringLiteral("-"));
    QCOMPARE(child<QSpinBox>(dialog, "spinBoxDisc")->text(), QStringLiteral("-"));
    QCOMPARE(child<QComboBox>(dialog, "comboBoxArtist")->count(), 1);

    // The captions follow the user's typing.
    if (type != 3) {
        // The typed character lands behind the existing title, giving "Title!". The album field
        // starts empty, so there a single "B" is the whole caption.
        QTest::keyClicks(child<QLineEdit>(dialog, "lineEditTitle"), QStringLiteral("!"));
        QCOMPARE(child<QLabel>(dialog, "labelTitle")->text(), QStringLiteral("Title!"));
        QTest::keyClicks(child<QComboBox>(dialog, "comboBoxAlbum"), QStringLiteral("B"));
        QCOMPARE(child<QLabel>(dialog, "labelAlbum")->text(), QStringLiteral("B"));
        QVERIFY(child<QPushButton>(dialog, "pushButtonSave")->isEnabled());
    }
}

void TestKcTrackInfoDialog::editingOnlyTheCommentChangesOnlyTheComment()
{
    const auto item = storedItem();
    QVERIFY(item);
    const quint32 id = item->entity()->id();
    // Taken before the dialog exists, as the reference for the comparison after the save. The
    // checks that follow confirm that the awkward values really reached the database.
    const QVariantMap before = row(id);
    QCOMPARE(before.value("year").toInt(), 0);
    QCOMPARE(before.value("lyrics").toString(), Lyrics);
    QVERIFY(before.value("albumCover").isValid());
    QVERIFY(!before.value("albumArtist").isValid());
    const QByteArray fileSum = md5(wav);

    KcTrackInfoDialog dialog;
    dialog.setTrack(item);
    QVERIFY(!child<QLabel>(dialog, "labelCover")->pixmap().isNull());
    // The stored 20000 is cut to the editor's maximum here, yet the database must keep 20000 after
    // a save that did not touch this field.
    QCOMPARE(child<QSpinBox>(dialog, "spinBoxTrack")->value(), 10000);
    auto *comment = child<QPlainTextEdit>(dialog, "plainTextEditComment");
    // Selecting everything makes the typing replace "old" instead of adding to it.
    comment->selectAll();
    QTest::keyClicks(comment, QStringLiteral("new"));
    save(dialog);
    QVERIFY(!child<QPushButton>(dialog, "pushButtonSave")->isEnabled());
    // isHidden() reports the label's own state. isVisible() would be false in any case, because
    // the dialog itself is never shown.
    QVERIFY(child<QLabel>(dialog, "labelSaveFailed")->isHidden());

    // The expected row is the old one with a single value exchanged, so a change to any other
    // column that row() reads fails the test, including the lyrics and the track number.
    QVariantMap expected = before;
    expected.insert("comment", QStringLiteral("new"));
    QCOMPARE(row(id), expected);
    // Editing the comment must leave the audio file itself byte for byte the same.
    QCOMPARE(md5(wav), fileSum);
}

void TestKcTrackInfoDialog::aNewArtistTakesTheAlbumAlong()
{
    const auto item = storedItem();
    QVERIFY(item);
    const quint32 id = item->entity()->id();
    const QVariantMap before = row(id);

    KcTrackInfoDialog dialog;
    dialog.setTrack(item);
    // Only the artist is edited and the album text stays "Live". Since the old album has no
    // artist, the track has to move to a different album row of the same title.
    child<QComboBox>(dialog, "comboBoxArtist")->setEditText(QStringLiteral("A"));
    QCOMPARE(child<QLabel>(dialog, "labelArtist")->text(), QStringLiteral("A"));
    child<QSpinBox>(dialog, "spinBoxYear")->setValue(2001);
    save(dialog);
    QVariantMap after = row(id);
    QCOMPARE(after.value("year").toInt(), 2001);
    QVERIFY(after.value("artist").isValid());
    // Both columns hold the artist's id, so equality means that track and new album refer to the
    // same artist row.
    QCOMPARE(after.value("albumArtist"), after.value("artist"));
    QCOMPARE(after.value("albumTitle").toString(), QStringLiteral("Live"));
    // The new album starts without a cover; the old one's picture is not carried over.
    QVERIFY(!after.value("albumCover").isValid());
    QVERIFY(after.value("album") != before.value("album"));
    QCOMPARE(after.value("trackNumber").toInt(), 20000);

    // The album the track left is as it was; a year set back to "-" is none.
    child<QSpinBox>(dialog, "spinBoxYear")->setValue(1900);
    // The spin box value 1900 stands for "-", so it must be stored as 0. This second save also
    // shows that the dialog can go on being edited after a successful one.
    save(dialog);
    QCOMPARE(row(id).value("year").toInt(), 0);
    kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
    // The old album is looked up by the id noted before the edit, because the track no longer
    // points to it.
    const auto old = transaction.connection().prepare(
        "SELECT title, artist, cover FROM KcAudioAlbum WHERE id = " + before.value("album").toByteArray());
    QVERIFY(old->step());
    QCOMPARE(old->text(0), QStringLiteral("Live"));
    QVERIFY(old->isNull(1));
    QVERIFY(!old->isNull(2));
    transaction.commit();
}

void TestKcTrackInfoDialog::aRefusedSaveKeepsSaveEnabled()
{
    const auto item = storedItem();
    QVERIFY(item);
    // The trigger aborts every update of a track row, so the failure arises inside the database.
    // It is created after storedItem(), whose own saves must succeed.
    execute("CREATE TRIGGER refuse BEFORE UPDATE ON KcAudioTrack BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const auto track = qSharedPointerDynamicCast<KiAudioTrack>(item->entity());
    // Kept so that the check after the failed save can tell whether the track holds the very same
    // album object again, not just one with an equal title.
    const auto album = track->album();
    KcTrackInfoDialog dialog;
    dialog.setTrack(item);
    auto *lyrics = child<QTextEdit>(dialog, "textEditLyrics");
    // Moves behind the existing lyrics so that the typing is appended and the text ends in "more".
    lyrics->moveCursor(QTextCursor::End);
    QTest::keyClicks(lyrics, QStringLiteral("more"));
    auto *title = child<QLineEdit>(dialog, "lineEditTitle");
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Edited"));
    child<QComboBox>(dialog, "comboBoxAlbum")->setEditText(QStringLiteral("Studio"));
    // Both warnings must be announced before the save. Each one is then required, since a message
    // that was announced but never arrives fails the test: one from the library, one from the
    // dialog.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("KcAudioLibrary::saveTrack: refused"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("KcTrackInfoDialog::on_pushButtonSave_clicked"));
    save(dialog);
    // Told in the dialog, and the rows show what is stored again; the
    // editors keep the edits for another Save.
    QVERIFY(child<QPushButton>(dialog, "pushButtonSave")->isEnabled());
    QVERIFY(!child<QLabel>(dialog, "labelSaveFailed")->isHidden());
    // Title, lyrics and album were all edited, so all three must be back at their stored values in
    // the shared objects. Otherwise playlists would show data that the database refused.
    QCOMPARE(item->title(), QStringLiteral("Song"));
    QCOMPARE(track->lyrics(), Lyrics);
    QCOMPARE(track->album(), album);
    QCOMPARE(title->text(), QStringLiteral("Edited"));
    execute("DROP TRIGGER refuse");

    // Nothing is typed again: the edits still in the editors are enough for this save, now that
    // the trigger is gone.
    save(dialog);
    QVERIFY(!child<QPushButton>(dialog, "pushButtonSave")->isEnabled());
    QVERIFY(child<QLabel>(dialog, "labelSaveFailed")->isHidden());
    QCOMPARE(item->title(), QStringLiteral("Edited"));
    QCOMPARE(track->album()->title(), QStringLiteral("Studio"));
    // Only the ending is compared, because text that has passed through the editor need not keep
    // the original line break and no-break space.
    QVERIFY(row(item->entity()->id()).value("lyrics").toString().endsWith(QLatin1String("more")));
}

void TestKcTrackInfoDialog::anItemWithoutTrackShowsOnly()
{
    KcTrackInfoDialog dialog;
    // An item without an entity must be accepted: the captions fall back to empty text or "Never",
    // and editing stays closed.
    dialog.setTrack(QSharedPointer<playlist::KcPlaylistItem>::create());
    QVERIFY(!child<QTabWidget>(dialog, "tabWidget")->isTabEnabled(1));
    QVERIFY(!child<QTabWidget>(dialog, "tabWidget")->isTabEnabled(2));
    QVERIFY(!child<QPushButton>(dialog, "pushButtonSave")->isEnabled());
    QCOMPARE(child<QLabel>(dialog, "labelBitrate")->text(), QString());
    QCOMPARE(child<QLabel>(dialog, "labelLastPlays")->text(), QStringLiteral("Never"));
    // Calls the slot directly, because the disabled button would not pass on a click. The slot has
    // to cope with having no track.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "on_pushButtonSave_clicked"));
}

// The same stored track in two playlists, each item with a copy of its own
// as after a start: a title edited through one shows at once in the other.
void TestKcTrackInfoDialog::anEditShowsInEveryPlaylist()
{
    const auto stored = storedItem();
    QVERIFY(stored);
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    QList<ulong> lists;
    for (const QString &name : {QStringLiteral("One"), QStringLiteral("Two")}) {
        lists << manager->createAudioPlaylist(name);
        auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
        // Both new items start with the same entity object. Only the reload below gives each
        // playlist a separate copy, which is the situation under test.
        item->setEntity(stored->entity());
        QVERIFY(manager->savePlaylistItem(item, manager->playlist(lists.last())));
    }
    // Rebuilds the playlists from the database, so the items must be fetched from the manager
    // afterwards; those created in the loop are not the ones now listed.
    manager->loadPlaylists();
    const auto one = manager->item(lists[0], 0);
    const auto two = manager->item(lists[1], 0);
    QVERIFY(one && two);
    QCOMPARE(two->title(), QStringLiteral("Song"));

    // Created after the setup, so it records only signals that come from the dialog and its save.
    QSignalSpy changed(manager, &KcPlaylistManager::playlistTracksChanged);
    KcTrackInfoDialog dialog;
    dialog.setTrack(one);
    auto *title = child<QLineEdit>(dialog, "lineEditTitle");
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Renamed"));
    save(dialog);
    QCOMPARE(one->title(), QStringLiteral("Renamed"));
    QCOMPARE(two->title(), QStringLiteral("Renamed"));
    // Gathers the playlist id from each signal. Only the presence of both ids is required, so the
    // order and any repeated announcements do not matter.
    QList<ulong> announced;
    for (const QList<QVariant> &call : std::as_const(changed))
        announced << call.at(0).value<ulong>();
    QVERIFY(announced.contains(lists[0]) && announced.contains(lists[1]));
}

QTEST_MAIN(TestKcTrackInfoDialog)
#include "tst_kctrackinfodialog.moc"
