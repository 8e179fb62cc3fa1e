#ifndef KIAUDIOGENRE_H
#define KIAUDIOGENRE_H

#include <QString>

namespace sdk::library::audio
{

// A genre. The order of the virtual operations is a contract with plug-ins.
class KiAudioGenre
{
public:
    virtual ~KiAudioGenre();
    virtual const unsigned int &id() const = 0;
    virtual void setName(const QString &name) = 0;
    virtual const QString &name() const = 0;
};

} // namespace sdk::library::audio

#endif // KIAUDIOGENRE_H
