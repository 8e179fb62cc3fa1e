#ifndef KIAUDIOBITMAP_H
#define KIAUDIOBITMAP_H

#include <QByteArray>
#include <QPixmap>
#include <QString>

namespace sdk::library::audio
{

// A picture (cover, photo) kept in the hash-named file storage. The order of
// the virtual operations is a contract with plug-ins: never reorder.
class KiAudioBitmap
{
public:
    virtual ~KiAudioBitmap();
    // Stores encoded image bytes and makes the small picture. Any thread.
    virtual void setData(const QByteArray &data) = 0;
    // Stores the content of an image file and makes the small picture. Any thread.
    virtual void setFile(const QString &file) = 0;
    // The full and the small picture, null when missing. GUI thread only.
    virtual QPixmap pixmap() const = 0;
    virtual QPixmap smallPixmap() const = 0;
    virtual const unsigned int &id() const = 0;
    // Storage names of the full and the small picture; empty when unstorable.
    virtual const QString &hash() const = 0;
    virtual const QString &smallHash() const = 0;
    virtual void setType(const int &type) = 0;
    virtual const int &type() const = 0;
};

} // namespace sdk::library::audio

#endif // KIAUDIOBITMAP_H
