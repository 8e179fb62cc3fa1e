#ifndef KCAUDIOBITMAP_H
#define KCAUDIOBITMAP_H

#include "library/db/kcobjecttraits.h"
#include "sdk/library/audio/kiaudiobitmap.h"

#include <QImage>

namespace library::audio
{

// A picture of the library, kept in the hash-named file storage (whose root
// must be set first): hash names the full picture, smallHash one that fits
// 150 x 150 (the picture itself when it is at most 150 wide or high).
//
// setData and setFile use QImage and may run on any thread; pixmap and
// smallPixmap make QPixmaps and run on the GUI thread only. A picture that
// cannot be stored gets an empty hash and null pixmaps; one that cannot be
// decoded (KcCoverDecoder: raster formats only, at most 4096 x 4096
// pixels) is still stored (not decoded) and is its own small picture, and
// its pixmaps are null. Stored files are never deleted.
class KcAudioBitmap : public sdk::library::audio::KiAudioBitmap
{
public:
    void setData(const QByteArray &data) override;
    void setFile(const QString &file) override;
    QPixmap pixmap() const override;
    QPixmap smallPixmap() const override;
    const unsigned int &id() const override { return m_id; }
    const QString &hash() const override { return m_hash; }
    const QString &smallHash() const override { return m_smallHash; }
    void setType(const int &type) override { m_type = type; }
    const int &type() const override { return m_type; }

private:
    friend struct kdb::KcTable<KcAudioBitmap>;

    void makeSmall(const QImage &image);

    QString m_hash;
    QString m_smallHash;
    int m_type = 0;
    unsigned int m_id = 0;
};

} // namespace library::audio

#endif // KCAUDIOBITMAP_H
