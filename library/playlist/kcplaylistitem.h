#ifndef KCPLAYLISTITEM_H
#define KCPLAYLISTITEM_H

#include "library/audio/kcaudiotrack.h"
#include "library/db/kcobjecttraits.h"
#include "sdk/playlist/kiplaylistitem.h"

#include <QMetaMethod>
#include <QSharedPointer>

namespace playlist
{

// The playlist entry stored in "KcPlaylistItem": enabled flag, queue number
// and a library track (shared with other items and the library's caches).
// setEnabled and setQueue emit signalChanged() on a change; the track's own
// signalChanged() is relayed once setEntity has been called.
//
// Threads: created and changed on the GUI thread; the save worker only reads
// it and writes its id inside a write transaction (through its mapping, never
// through entity()).
class KcPlaylistItem : public sdk::playlist::KiPlaylistItem
{
    Q_OBJECT
public:
    KcPlaylistItem();
    ~KcPlaylistItem() override;

    // Stores the entity as the track (none unless it is a KcAudioTrack) and
    // relays the entity's signalChanged(); connects again on every call.
    void setEntity(QSharedPointer<sdk::library::KiLibraryEntity> entity) override;
    // The track; an item read from the database makes the connections of
    // connectWhenNeeded() first.
    QSharedPointer<sdk::library::KiLibraryEntity> entity() const override;
    // For an item read from the database or made for a track a library job
    // has just read: does what setEntity(entity()) followed by connecting
    // signalChanged() to receiver's slot would do, but only once it can
    // matter. Both connections are made together when the track first leaves
    // the item (entity(), a forwarded setter) or the item is about to emit;
    // until then only a library job changes the track (its owner refreshes
    // the playlist when the job ends) and the item emits nothing. A large
    // playlist loads or grows without two connections per item. GUI thread;
    // at most once per item.
    void connectWhenNeeded(QObject *receiver, const QMetaMethod &slot);
    // The same for a new item: takes the entity as setEntity() does, with
    // the connections put off.
    void setEntityWhenNeeded(QSharedPointer<sdk::library::KiLibraryEntity> entity, QObject *receiver,
                             const QMetaMethod &slot);
    // The track to read from, null without one; makes no connection.
    QSharedPointer<const library::audio::KcAudioTrack> track() const { return m_track; }
    const unsigned int &id() const override { return m_id; }
    void setEnabled(const bool &enabled) override;
    const bool &enabled() const override { return m_enabled; }
    void setQueue(const int &queue) override;
    const int &queue() const override { return m_queue; }

    void setType(const int &type) override;
    const int &type() const override;
    void setTitle(const QString &title) override;
    const QString &title() const override;
    void setFile(const QString &file) override;
    const QString &file() const override;
    void setExists(const bool &exists) override;
    const bool &exists() const override;
    void setYear(const int &year) override;
    const int &year() const override;
    void setLength(const int &length) override;
    const int &length() const override;
    void setStart(const int &start) override;
    const int &start() const override;
    void setRating(const int &rating) override;
    const int &rating() const override;
    void setFileSize(const int &fileSize) override;
    const int &fileSize() const override;
    void setFileExtension(const QString &fileExtension) override;
    const QString &fileExtension() const override;
    void setPlaysCount(const int &playsCount) override;
    const int &playsCount() const override;
    void setLastPlays(const QDateTime &lastPlays) override;
    const QDateTime &lastPlays() const override;

    bool extraFlag(int flag) const override;

private:
    friend struct kdb::KcTable<KcPlaylistItem>;
    friend struct kdb::KcObjectTraits<KcPlaylistItem>;

    // Makes the connections connectWhenNeeded() put off, once.
    void connectPending() const;
    void relayTrack() const;

    // An item takes 64 bytes of the allocator with its count: the receiver
    // and slot of its put-off connections are one of a few shared pairs.
    bool m_enabled = true;
    mutable bool m_pending = false;
    quint16 m_target = 0; // the pair's number; 0: none
    int m_queue = 0;
    unsigned int m_id = 0;
    QSharedPointer<library::audio::KcAudioTrack> m_track;
};

} // namespace playlist

#endif // KCPLAYLISTITEM_H
