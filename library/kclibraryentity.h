#ifndef KCLIBRARYENTITY_H
#define KCLIBRARYENTITY_H

#include "library/db/kcobjecttraits.h"
#include "sdk/library/kilibraryentity.h"

#include <QDateTime>
#include <QString>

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
// then emit signalHashChanged(old, new) when it differs. The persistence layer
// writes the fields directly: loading emits nothing and keeps the stored hash.
//
// Threads: no lock. An entity is changed by one thread at a time: the worker
// that creates it until it hands the entity over in a queued signal, the GUI
// thread afterwards. Jobs that read tags or covers of tracks the GUI already
// shows work on fresh objects and hand the values back. Saving reads the
// fields inside a write transaction, whose mutex orders the id writes.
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
    const QString &hash() const override { return m_hash; }
    void setType(const int &type) override;
    const int &type() const override { return m_type; }
    void setTitle(const QString &title) override;
    const QString &title() const override { return m_title; }
    void setOriginalTitle(const QString &originalTitle) override;
    const QString &originalTitle() const override { return m_originalTitle; }
    void setFile(const QString &file) override;
    const QString &file() const override { return m_file; }
    void setExists(const bool &exists) override;
    const bool &exists() const override { return m_exists; }
    void setYear(const int &year) override;
    const int &year() const override { return m_year; }
    void setLength(const int &length) override;
    const int &length() const override { return m_length; }
    void setStart(const int &start) override;
    const int &start() const override { return m_start; }
    void setRating(const int &rating) override;
    const int &rating() const override { return m_rating; }
    void setFileSize(const int &fileSize) override;
    const int &fileSize() const override { return m_fileSize; }
    void setFileExtension(const QString &fileExtension) override;
    const QString &fileExtension() const override { return m_fileExtension; }
    void setPlaysCount(const int &playsCount) override;
    const int &playsCount() const override { return m_playsCount; }
    void setLastPlays(const QDateTime &lastPlays) override;
    const QDateTime &lastPlays() const override { return m_lastPlays; }

protected:
    // Assigns value to field and emits signalChanged() when they differ.
    template <class V> void change(V &field, const V &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT signalChanged();
    }

private:
    friend struct kdb::KcObjectTraits<library::audio::KcAudioTrack>;

    void rehash(const QString &oldHash);

    QString m_hash;
    int m_type = 1; // KeTrackType
    QString m_title;
    QString m_originalTitle;
    QString m_file;
    bool m_exists = false;
    int m_year = 0;
    int m_length = 0;
    int m_start = 0;
    int m_rating = 0;
    int m_fileSize = 0;
    QString m_fileExtension;
    int m_playsCount = 0;
    QDateTime m_lastPlays;
    unsigned int m_id = 0;
};

} // namespace library

#endif // KCLIBRARYENTITY_H
