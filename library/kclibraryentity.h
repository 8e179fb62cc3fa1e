#ifndef KCLIBRARYENTITY_H
#define KCLIBRARYENTITY_H

#include "library/db/kcobjecttraits.h"
#include "sdk/library/ketracktype.h"
#include "sdk/library/kilibraryentity.h"

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <memory>

namespace library
{
namespace audio
{
class KcAudioTrack;
}

// The fields of a library entity and its identity hash. Derives virtually
// from the interface so that a class that also implements a second interface
// derived from it (the audio track) is one QObject.
//
// Setters change nothing when the value is equal; otherwise they assign and
// emit signalChanged() once. setFile and setStart also recompute the hash and
// then emit signalHashChanged(old, new) when it differs, and tell the hash
// watcher. The persistence layer writes the fields directly: loading emits
// nothing and keeps the stored hash.
//
// A hash that is the one of the file and start (every hash but an odd stored
// one) is made again when asked for instead of being held: in a library of a
// hundred thousand tracks the texts would take ten megabytes.
//
// Threads: an entity is changed by one thread at a time: the worker that
// creates it until it hands the entity over in a queued signal, the GUI
// thread afterwards. Jobs that read tags or covers of tracks the GUI already
// shows work on fresh objects and hand the values back. A save, on whatever
// thread, reads the fields and writes the id under fieldsMutex(), which
// every setter holds while it assigns: a play count set while a worker
// saves the track is stored whole or left for the next save, never torn.
// The thread that changes the entity reads it without the lock. Ids are
// written only inside a write transaction, so the database's writer lock
// orders them with the saves that refer to them.
class KcLibraryEntity : public virtual sdk::library::KiLibraryEntity
{
public:
    KcLibraryEntity();
    ~KcLibraryEntity() override;

    // MD5 hex of "<file with / for \>:<start>", substituted by two chained
    // QString::arg calls (a "%1" inside the path takes the start, as stored
    // hashes were made).
    static QString makeHash(const QString &file, int start);

    const unsigned int &id() const override { return m_id; }
    const QString &hash() const override;
    // The hash by value, made without being kept when it is not held. For a
    // save, under fieldsMutex().
    QString storedHash() const;
    // Lets go of the hash made for the file and start, once nothing looks
    // the entity up by it (a library's cache after the save): a reference
    // hash() gave before is not valid after. The thread that changes the
    // entity.
    void releaseHash();
    // Held by setters while they assign and by saves while they read. A few
    // locks serve all entities, so two may share one: whoever holds an
    // entity's lock takes no other entity's.
    QMutex &fieldsMutex() const;
    // Has watcher's slot onTrackHashChanged(QString oldHash, QString newHash)
    // invoked on every change of the hash of any entity (but the first
    // hash an entity gets, which no cache holds an older one of), queued to the
    // watcher's thread (a setter may run under the watcher's own lock), as a
    // connection of every entity's signalHashChanged() would, but without a
    // connection's memory in each entity of a large library. Changes that
    // come while the watcher's thread is busy wait for it and reach it in
    // one queued call, in order: an addition's tracks cost that thread no
    // event each. One watcher per process (the library; the last one set);
    // set on the watcher's thread.
    static void setHashWatcher(QObject *watcher);
    void setType(const int &type) override;
    const int &type() const override { return note(&Notes::type); }
    void setTitle(const QString &title) override;
    const QString &title() const override { return m_title; }
    void setOriginalTitle(const QString &originalTitle) override;
    const QString &originalTitle() const override { return note(&Notes::originalTitle); }
    void setFile(const QString &file) override;
    const QString &file() const override { return m_file; }
    void setExists(const bool &exists) override;
    const bool &exists() const override { return m_exists; }
    void setYear(const int &year) override;
    const int &year() const override { return m_year; }
    void setLength(const int &length) override;
    const int &length() const override { return m_length; }
    void setStart(const int &start) override;
    const int &start() const override { return note(&Notes::start); }
    void setRating(const int &rating) override;
    const int &rating() const override { return note(&Notes::rating); }
    void setFileSize(const int &fileSize) override;
    const int &fileSize() const override { return m_fileSize; }
    void setFileExtension(const QString &fileExtension) override;
    const QString &fileExtension() const override;
    void setPlaysCount(const int &playsCount) override;
    const int &playsCount() const override { return note(&Notes::playsCount); }
    void setLastPlays(const QDateTime &lastPlays) override;
    const QDateTime &lastPlays() const override { return note(&Notes::lastPlays); }

protected:
    // Values most entities lack, kept apart: an entity without them carries
    // one pointer, which matters in a library of a hundred thousand tracks.
    // The audio track keeps its own rare texts here too. A stream is the
    // only track of another type, and it has its station; a start is set
    // only on a part of a larger file; a played track has its last play.
    struct Notes {
        QString originalTitle;
        QString fileExtension; // one the shared copies do not hold
        QString station;
        QString comment;
        QString lyrics;
        QDateTime lastPlays;
        int type = TrackTypeFile;
        int start = 0;
        int rating = 0;
        int playsCount = 0;
    };
    // The values of an entity without notes.
    static const Notes &noNotes();

    // The text as a field keeps it: without the room to grow that texts made
    // by appending or decoding have (up to as much again as they hold),
    // which every track of a large addition would carry for good. Texts
    // without such room are shared, not copied.
    static QString compact(const QString &text);
    template <class V> static const V &compact(const V &value) { return value; }

    // Assigns value to field and emits signalChanged() when they differ.
    template <class V> void change(V &field, const V &value)
    {
        if (field == value)
            return;
        {
            QMutexLocker locker(&fieldsMutex());
            field = value;
        }
        Q_EMIT signalChanged();
    }

    template <class V> const V &note(V Notes::*field) const
    {
        return (m_notes ? *m_notes : noNotes()).*field;
    }
    // As change(), for a note: the notes are made on the first one set.
    template <class V> void setNote(V Notes::*field, const V &value)
    {
        if (note(field) == value)
            return;
        {
            QMutexLocker locker(&fieldsMutex());
            notes().*field = compact(value);
        }
        Q_EMIT signalChanged();
    }

private:
    friend struct kdb::KcTable<library::audio::KcAudioTrack>;

    struct HeldHash;

    Notes &notes();
    // Takes the extension's shared copy, or keeps an odd one in the notes.
    void assignFileExtension(const QString &fileExtension);
    // Emits signalChanged(), and signalHashChanged when the hash is not oldHash
    // (telling the hash watcher too).
    void announceHash(const QString &oldHash);
    // Takes the hash stored with the file and start just read: held only
    // when it is not the one of the file and start.
    void adoptStoredHash(const QString &stored);
    // Holds hash as the one made for the file and start; under both locks.
    void holdHash(const QString &hash);

    // The texts and the pointers first, then the numbers: no padding between
    // fields, and a deriving class's own fields fill the bytes after the
    // last (see the audio track). With m_madeHash the hash is
    // makeHash(m_file, start()), and m_hash holds it once asked for (none
    // until then); without, m_hash holds the stored one (none for NULL).
    // Most entities hold no hash text at all, so a pointer, not the text's
    // own 24 bytes.
    QString m_title;
    QString m_file;
    mutable std::unique_ptr<HeldHash> m_hash;
    std::unique_ptr<Notes> m_notes;
    int m_year = 0;
    int m_length = 0;
    int m_fileSize = 0;
    unsigned int m_id = 0;
    quint8 m_fileExtension = 0; // the shared copy's slot; 0: none
    bool m_exists = false;
    bool m_madeHash = false;
};

} // namespace library

#endif // KCLIBRARYENTITY_H
