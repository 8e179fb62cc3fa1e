#ifndef KILIBRARYENTITY_H
#define KILIBRARYENTITY_H

#include <QDateTime>
#include <QObject>
#include <QString>

namespace sdk::library
{

// A playable library item: its common descriptive, technical and statistical
// properties, and signals telling observers of a change.
//
// The order of the virtual operations is a contract with plug-ins built
// separately: never reorder, insert or remove. Getters return references to
// the stored value; setters change nothing when the value is equal.
//
// Threads: an entity has the affinity of the thread that made it. Entities
// handed to other threads are changed only on the thread that owns them; see
// library::KcLibraryEntity for the rules the library follows.
class KiLibraryEntity : public QObject
{
    Q_OBJECT
public:
    explicit KiLibraryEntity(QObject *parent = nullptr);
    ~KiLibraryEntity() override;

    // Database id; 0 until the entity is first stored.
    virtual const unsigned int &id() const = 0;
    // Identity of file and start offset (see library::KcLibraryEntity::makeHash).
    virtual const QString &hash() const = 0;
    virtual void setType(const int &type) = 0; // KeTrackType
    virtual const int &type() const = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual const QString &title() const = 0;
    virtual void setOriginalTitle(const QString &originalTitle) = 0;
    virtual const QString &originalTitle() const = 0;
    // A local path with native separators, or a stream address.
    virtual void setFile(const QString &file) = 0;
    virtual const QString &file() const = 0;
    virtual void setExists(const bool &exists) = 0;
    virtual const bool &exists() const = 0;
    virtual void setYear(const int &year) = 0;
    virtual const int &year() const = 0;
    // Playing time in seconds.
    virtual void setLength(const int &length) = 0;
    virtual const int &length() const = 0;
    // Offset of the track inside its file, in milliseconds.
    virtual void setStart(const int &start) = 0;
    virtual const int &start() const = 0;
    virtual void setRating(const int &rating) = 0;
    virtual const int &rating() const = 0;
    // Size of the file in bytes.
    virtual void setFileSize(const int &fileSize) = 0;
    virtual const int &fileSize() const = 0;
    virtual void setFileExtension(const QString &fileExtension) = 0;
    virtual const QString &fileExtension() const = 0;
    virtual void setPlaysCount(const int &playsCount) = 0;
    virtual const int &playsCount() const = 0;
    virtual void setLastPlays(const QDateTime &lastPlays) = 0;
    virtual const QDateTime &lastPlays() const = 0;

Q_SIGNALS:
    // A property changed value.
    void signalChanged();
    // The identity hash changed because the file or the start changed.
    void signalHashChanged(QString oldHash, QString newHash);
};

} // namespace sdk::library

#endif // KILIBRARYENTITY_H
