#include "playlistfixture.h"

#include "library/audio/kcaudiotracktraits.h"
#include "library/kclibraryschema.h"
#include "library/playlist/kcplaylistitemtraits.h"

#include <QSemaphore>

#include <thread>

PlaylistFixture::PlaylistFixture(const QString &path) : db(kdb::KcDatabase::open(path))
{
    library::KcLibrarySchema::prepare(db);
}

QSharedPointer<library::audio::KcAudioTrack> PlaylistFixture::track(const QString &file, const QString &title)
{
    auto created = QSharedPointer<library::audio::KcAudioTrack>::create();
    created->setFile(file);
    created->setTitle(title);
    kdb::KcTransaction transaction(db);
    db->persist(created);
    transaction.commit();
    return created;
}

QSharedPointer<playlist::KcPlaylistItem> PlaylistFixture::item(const QString &file)
{
    auto created = QSharedPointer<playlist::KcPlaylistItem>::create();
    created->setEntity(track(file));
    kdb::KcTransaction transaction(db);
    db->persist(created);
    transaction.commit();
    return created;
}

QList<quint32> PlaylistFixture::contents(quint32 id)
{
    kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
    const auto select = transaction.connection().prepare(
        "SELECT \"index\",value FROM \"KcPlaylist_items\" WHERE object_id=" + QByteArray::number(id) +
        " ORDER BY \"index\"");
    QList<quint32> ids;
    int previous = -1;
    while (select->step()) {
        const int position = select->integer(0);
        ids.append(position > previous ? select->id(1) : 0);
        previous = position;
    }
    transaction.commit();
    return ids;
}

void PlaylistFixture::execute(const char *sql)
{
    kdb::KcTransaction transaction(db);
    transaction.connection().prepare(sql)->step();
    transaction.commit();
}

int PlaylistFixture::count(const char *sql)
{
    kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
    const auto select = transaction.connection().prepare(sql);
    select->step();
    const int result = select->integer(0);
    transaction.commit();
    return result;
}

void PlaylistFixture::setFull(bool full)
{
    // The page limit belongs to a connection: the pool is emptied and
    // filled again with limited ones, held at once so that each is new.
    // Lifting it waits for a write in progress, whose limited connection
    // would otherwise go back to the pool after the pool was emptied; the
    // one connection this write holds is lifted by hand (SQLite's default
    // limit).
    if (!full) {
        kdb::KcTransaction write(db);
        db->releaseIdleConnections();
        write.connection().prepare("PRAGMA max_page_count = 1073741823")->step();
        write.commit();
        return;
    }
    db->releaseIdleConnections();
    constexpr int connections = 8;
    QSemaphore limited;
    QSemaphore release;
    std::vector<std::thread> holders;
    for (int i = 0; i < connections; ++i)
        holders.emplace_back([&] {
            kdb::KcTransaction transaction(db, kdb::KcTransaction::Mode::Read);
            transaction.connection().prepare("PRAGMA max_page_count = 1")->step();
            limited.release();
            release.acquire();
            transaction.commit();
        });
    limited.acquire(connections);
    release.release(connections);
    for (std::thread &holder : holders)
        holder.join();
}
