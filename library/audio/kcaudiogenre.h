#ifndef KCAUDIOGENRE_H
#define KCAUDIOGENRE_H

#include "library/db/kcobjecttraits.h"
#include "library/kctaglimits.h"
#include "sdk/library/audio/kiaudiogenre.h"

namespace library::audio
{

// A genre of the library. Plain object, no signals, no lock. The name keeps
// KcTagLimits::ShortText characters.
class KcAudioGenre : public sdk::library::audio::KiAudioGenre
{
public:
    const unsigned int &id() const override { return m_id; }
    void setName(const QString &name) override { m_name = KcTagLimits::shortText(name); }
    const QString &name() const override { return m_name; }

private:
    friend struct kdb::KcTable<KcAudioGenre>;

    QString m_name;
    unsigned int m_id = 0;
};

} // namespace library::audio

#endif // KCAUDIOGENRE_H
