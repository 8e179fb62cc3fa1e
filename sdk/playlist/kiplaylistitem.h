#ifndef KIPLAYLISTITEM_H
#define KIPLAYLISTITEM_H

#include "sdk/library/kilibraryentity.h"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace sdk::playlist
{

// One entry of a playlist: a library track plus the state of the entry
// (taking part in automatic play, place in the play queue).
//
// The order of the virtual operations is a contract with add-ons built
// separately: never reorder, insert or remove. The forwarders pass to the
// item's track; without a track a setter does nothing and a getter answers a
// default (type 1, empty text, 0, false, null date). Held by QSharedPointer,
// without a Qt parent.
class KiPlaylistItem : public QObject
{
    Q_OBJECT
public:
    explicit KiPlaylistItem(QObject *parent = nullptr);
    ~KiPlaylistItem() override;

    virtual void setEntity(QSharedPointer<sdk::library::KiLibraryEntity> entity) = 0;
    virtual QSharedPointer<sdk::library::KiLibraryEntity> entity() const = 0;
    // Database id; 0 until the item is first stored.
    virtual const unsigned int &id() const = 0;
    virtual void setEnabled(const bool &enabled) = 0;
    virtual const bool &enabled() const = 0;
    // 0: not queued; 1 plays next, 2 after it, ...
    virtual void setQueue(const int &queue) = 0;
    virtual const int &queue() const = 0;

    virtual void setType(const int &type) = 0;
    virtual const int &type() const = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual const QString &title() const = 0;
    virtual void setFile(const QString &file) = 0;
    virtual const QString &file() const = 0;
    virtual void setExists(const bool &exists) = 0;
    virtual const bool &exists() const = 0;
    virtual void setYear(const int &year) = 0;
    virtual const int &year() const = 0;
    virtual void setLength(const int &length) = 0;
    virtual const int &length() const = 0;
    virtual void setStart(const int &start) = 0;
    virtual const int &start() const = 0;
    virtual void setRating(const int &rating) = 0;
    virtual const int &rating() const = 0;
    virtual void setFileSize(const int &fileSize) = 0;
    virtual const int &fileSize() const = 0;
    virtual void setFileExtension(const QString &fileExtension) = 0;
    virtual const QString &fileExtension() const = 0;
    virtual void setPlaysCount(const int &playsCount) = 0;
    virtual const int &playsCount() const = 0;
    virtual void setLastPlays(const QDateTime &lastPlays) = 0;
    virtual const QDateTime &lastPlays() const = 0;

    // Reserved for add-ons; answers false.
    virtual bool extraFlag(int flag) const = 0;

Q_SIGNALS:
    // The entry's state or its track changed.
    void signalChanged();
};

} // namespace sdk::playlist

#endif // KIPLAYLISTITEM_H
