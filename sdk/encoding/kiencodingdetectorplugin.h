#ifndef KIENCODINGDETECTORPLUGIN_H
#define KIENCODINGDETECTORPLUGIN_H

#include "sdk/kiplugin.h"

#include <QByteArray>
#include <QMap>
#include <QtPlugin>

namespace sdk::encoding
{

// An encoding detector, kind 64.
class KiEncodingDetectorPlugin : public KiPlugin
{
public:
    ~KiEncodingDetectorPlugin() override;
    // Candidate code pages for the bytes, each a name QTextCodec::codecForName
    // accepts ("Windows-1251", "KOI8-R", "UTF-8"), mapped to a score; higher is
    // more likely; empty for no opinion. Called on the library worker thread
    // while the plug-in is loaded; must not keep state between calls.
    virtual QMap<QByteArray, int> detect(const char *data, int length) = 0;
};

} // namespace sdk::encoding

#define KiEncodingDetectorPlugin_iid "org.kestrella.KiEncodingDetectorPlugin/1.0"
Q_DECLARE_INTERFACE(sdk::encoding::KiEncodingDetectorPlugin, KiEncodingDetectorPlugin_iid)

#endif // KIENCODINGDETECTORPLUGIN_H
