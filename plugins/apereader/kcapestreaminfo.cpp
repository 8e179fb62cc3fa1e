/*
 * Opens a file with TagLib and copies its audio properties into a plain struct.
 */
#include "plugins/apereader/kcapestreaminfo.h"

#include "sdk/kclocalfilename.h"

#include <taglib/apefile.h>
#include <taglib/apeproperties.h>

std::optional<KcApeStreamInfo> KcApeStreamInfo::read(const QString &path)
{
    // Held in a local, so that the pointer given to TagLib stays valid during the call.
    const QByteArray name = KcLocalFileName::encode(path);
    TagLib::APE::File file(name.constData(), true, TagLib::AudioProperties::Average);
    // The properties belong to file, so their values are copied out before it closes.
    const TagLib::APE::Properties *properties = file.isValid() ? file.audioProperties() : nullptr;
    // The version stays 0 when no "MAC " descriptor was found.
    if (!properties || properties->version() <= 0)
        return std::nullopt;
    KcApeStreamInfo info;
    info.channels = properties->channels();
    info.sampleRate = properties->sampleRate();
    info.bitRate = properties->bitrate();
    info.lengthMs = properties->lengthInMilliseconds();
    return info;
}
