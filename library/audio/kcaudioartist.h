#ifndef KCAUDIOARTIST_H
#define KCAUDIOARTIST_H

#include "library/audio/kcaudiobitmap.h"
#include "library/db/kcobjecttraits.h"
#include "sdk/library/audio/kiaudioartist.h"

#include <QSharedPointer>

namespace kdb
{
template <class T> struct KcAudioPersonTable;
}

namespace library::audio
{

// A performing artist of the library with an optional photo. Plain object, no signals, no
// lock. Renaming never rehashes the albums made with the former name.
class KcAudioArtist : public sdk::library::audio::KiAudioArtist
{
public:
    const unsigned int &id() const override { return m_id; }
    void setName(const QString &name) override { m_name = name; }
    const QString &name() const override { return m_name; }
    // A picture of another class than KcAudioBitmap is stored as none.
    void setPhoto(QSharedPointer<sdk::library::audio::KiAudioBitmap> photo) override
    {
        m_photo = qSharedPointerDynamicCast<KcAudioBitmap>(photo);
    }
    QSharedPointer<sdk::library::audio::KiAudioBitmap> photo() const override { return m_photo; }

private:
    friend struct kdb::KcAudioPersonTable<KcAudioArtist>;

    QString m_name;
    QSharedPointer<KcAudioBitmap> m_photo;
    unsigned int m_id = 0;
};

} // namespace library::audio

#endif // KCAUDIOARTIST_H
