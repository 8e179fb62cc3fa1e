#ifndef KIAUDIOCOMPOSER_H
#define KIAUDIOCOMPOSER_H

#include "sdk/library/audio/kiaudiobitmap.h"

#include <QSharedPointer>
#include <QString>

namespace sdk::library::audio
{

// A composer with an optional photo. The order of the virtual operations is a
// contract with plug-ins: never reorder.
class KiAudioComposer
{
public:
    virtual ~KiAudioComposer();
    virtual const unsigned int &id() const = 0;
    virtual void setName(const QString &name) = 0;
    virtual const QString &name() const = 0;
    // A picture of a class other than the library's own is stored as none.
    virtual void setPhoto(QSharedPointer<KiAudioBitmap> photo) = 0;
    virtual QSharedPointer<KiAudioBitmap> photo() const = 0;
};

} // namespace sdk::library::audio

#endif // KIAUDIOCOMPOSER_H
