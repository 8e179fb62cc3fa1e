// What the settings file carries beyond its document, read back at start:
// a typed value stored as a Qt data stream, the plug-in manager's stored
// plug-in settings, the sound engine's settings blob and an equalizer
// preset's text.
//
// Input: byte 0 picks the reader; the rest is the stored value.

#include "common/kcxmlserializer.h"
#include "core/kcequalizerpreset.h"
#include "host/kcpluginmanager.h"
#include "plugins/bassengine/kcbasssettings.h"

#include <QApplication>
#include <QDataStream>
#include <QIODevice>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace
{

// A settings document whose one value of the type of prototype holds bytes
// as it would be stored: the document is saved with the prototype, then the
// prototype's stored text is replaced.
void readTypedValue(const QByteArray &bytes, const QVariant &prototype)
{
    QByteArray document;
    {
        KcXmlSerializer writer(QStringLiteral("KestrellaSettings"));
        writer.setGroup(QStringLiteral("Group"));
        writer.setValue(QStringLiteral("Key"), prototype);
        writer.save(document, false);
    }
    QByteArray stored;
    {
        QDataStream stream(&stored, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_8);
        stream << prototype;
    }
    document.replace(stored.toBase64(), bytes.toBase64());
    KcXmlSerializer reader(QStringLiteral("KestrellaSettings"));
    reader.load(document, false);
    reader.setGroup(QStringLiteral("Group"));
    reader.value(QStringLiteral("Key"), prototype);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool ready = [] {
        static int argc = 1;
        static char name[] = "settings_values";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0:
        readTypedValue(bytes, QVariant(QStringList{QStringLiteral("a")}));
        break;
    case 1:
        readTypedValue(bytes, QVariant(QVariantMap{{QStringLiteral("a"), 1}}));
        break;
    case 2:
        KcPluginManager::instance()->restoreSettings(bytes);
        break;
    case 3: {
        KcBassSettings settings;
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_4_8);
        settings.load(stream);
        break;
    }
    case 4: {
        KcEqualizerPreset preset;
        preset.fromString(QString::fromUtf8(bytes));
        break;
    }
    }
    return 0;
}
