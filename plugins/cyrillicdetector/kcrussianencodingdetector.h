#ifndef KCRUSSIANENCODINGDETECTOR_H
#define KCRUSSIANENCODINGDETECTOR_H

#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "sdk/kcpluginidentity.h"

#include <QObject>

// The encoding-detector plug-in for Russian text. It names one codec for every
// input: "UTF-16", "UTF-8", "Windows-1251", "KOI8-R" or "IBM 866", with the
// score 100, except for single-byte text whose 8-bit letters stand inside
// words of Latin letters ("Caf\xE9"), which gets no vote at all. detect keeps
// no state and may run on any thread at once.
class KcRussianEncodingDetector : public QObject, public sdk::encoding::KiEncodingDetectorPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KiEncodingDetectorPlugin_iid)
    Q_INTERFACES(sdk::encoding::KiEncodingDetectorPlugin)

public:
    KcRussianEncodingDetector();

    KC_PLUGIN_IDENTITY(info)

    // A length of 0 means the data end with a NUL byte. Null data or a
    // negative length count as empty text.
    QMap<QByteArray, int> detect(const char *data, int length) override;

private:
    KcPluginInfo info;
};

#endif // KCRUSSIANENCODINGDETECTOR_H
