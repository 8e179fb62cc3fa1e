#ifndef KCAUDIOPERSON_H
#define KCAUDIOPERSON_H

#include "library/audio/kcaudiobitmap.h"
#include "library/kctaglimits.h"

#include <QSharedPointer>
#include <QString>

namespace kdb
{
template <class T> struct KcAudioPersonTable;
}

namespace library::audio
{

// A person of the library (artist, composer): a name and an optional photo,
// behind the plug-in interface Person. Plain object, no signals, no lock.
// The name keeps KcTagLimits::ShortText characters.
template <class Person> class KcAudioPerson : public Person
{
public:
    const unsigned int &id() const override { return m_id; }
    void setName(const QString &name) override { m_name = KcTagLimits::shortText(name); }
    const QString &name() const override { return m_name; }
    // A picture of another class than KcAudioBitmap is stored as none.
    void setPhoto(QSharedPointer<sdk::library::audio::KiAudioBitmap> photo) override
    {
        m_photo = qSharedPointerDynamicCast<KcAudioBitmap>(photo);
    }
    QSharedPointer<sdk::library::audio::KiAudioBitmap> photo() const override { return m_photo; }

private:
    template <class T> friend struct kdb::KcAudioPersonTable;

    QString m_name;
    QSharedPointer<KcAudioBitmap> m_photo;
    unsigned int m_id = 0;
};

} // namespace library::audio

#endif // KCAUDIOPERSON_H
