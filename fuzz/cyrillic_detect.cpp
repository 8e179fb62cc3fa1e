// The Russian encoding detector's detect over arbitrary bytes, once with the
// length given and once NUL-terminated with the length measured: each answer
// is one vote of 100 or none.
#include "plugins/cyrillicdetector/kcrussianencodingdetector.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
KcRussianEncodingDetector *detector = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The plug-in's information record holds pixmaps, which need an application.
    static QCoreApplication app(*argc, *argv);
    detector = new KcRussianEncodingDetector;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QMap<QByteArray, int> given = detector->detect(bytes.constData(), int(bytes.size()));
    const QMap<QByteArray, int> measured = detector->detect(bytes.constData(), 0);
    // One full vote, or none for single-byte text inside Latin words.
    for (const QMap<QByteArray, int> &votes : {given, measured})
        if (votes.size() > 1 || (votes.size() == 1 && votes.first() != 100))
            std::abort();
    return 0;
}
