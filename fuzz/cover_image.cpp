// Cover picture bytes as the library keeps them: stored in the hash-named
// file storage, decoded and, when large, thumbnailed and stored again.

#include "common/kchashfilesstorage.h"
#include "library/audio/kcaudiobitmap.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool ready = [] {
        static int argc = 1;
        static char name[] = "cover_image";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
        core::KcHashFilesStorage::instance()->setRoot(QDir::tempPath() +
                                                      QStringLiteral("/kc_cover_image_%1").arg(::getpid()));
        return true;
    }();
    (void)ready;
    library::audio::KcAudioBitmap bitmap;
    bitmap.setData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // The storage would otherwise keep one file per input.
    QFile::remove(core::KcHashFilesStorage::instance()->path(bitmap.hash()));
    QFile::remove(core::KcHashFilesStorage::instance()->path(bitmap.smallHash()));
    return 0;
}
