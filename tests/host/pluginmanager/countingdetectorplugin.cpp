// A detector plug-in, "counting_detector.so", that appends one line to the
// file named by KC_COUNTING_LOG each time its root object is created, so a
// test can tell how often a load pass instantiated the library.
#include "sdk/encoding/kiencodingdetectorplugin.h"
#include "tests/fixtures/fakepluginbase.h"

#include <QFile>
#include <QObject>

class CountingDetectorPlugin : public QObject, public FakePluginBase<sdk::encoding::KiEncodingDetectorPlugin>
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KiEncodingDetectorPlugin_iid)
    Q_INTERFACES(sdk::encoding::KiEncodingDetectorPlugin)
public:
    CountingDetectorPlugin()
        : FakePluginBase(PluginTypeEncodingDetector, QUuid("{5a1c3e70-2b4d-4f68-9a0c-1e3f5b7d9c24}"),
                         QStringLiteral("Counting detector"), QStringLiteral("Counts its creations"))
    {
        QFile log(qEnvironmentVariable("KC_COUNTING_LOG"));
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write("created\n");
    }

    QMap<QByteArray, int> detect(const char *, int) override { return {}; }
};

#include "countingdetectorplugin.moc"
