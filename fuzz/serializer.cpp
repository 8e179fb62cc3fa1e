// Feeds arbitrary bytes to the settings document loader, as plain XML and
// as an enciphered file, then reads and re-saves whatever it kept.

#include "common/kcxmlserializer.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool encrypted : {false, true}) {
        KcXmlSerializer serializer("KestrellaSettings");
        serializer.load(bytes, encrypted);
        serializer.setGroup("Sound");
        serializer.value("Volume", 80);
        serializer.setValue("Volume", 81);
        QByteArray out;
        serializer.save(out, encrypted);
    }
    return 0;
}
