// tag_reader FOLDER: reads length, sample rate, channels and bit rate of
// every file below FOLDER through the engine's tag reader, as the media
// library does, and prints the mean time per file (after one untimed read).

#include "bench/soundengine/benchengine.h"
#include "sdk/library/audio/kiaudiotagreader.h"

#include <QDirIterator>
#include <QElapsedTimer>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tag_reader FOLDER\n");
        return 2;
    }
    KaSoundEnginePlugin *engine = loadBenchEngine();
    if (!engine)
        return 1;
    QStringList files;
    QDirIterator it(QString::fromLocal8Bit(argv[1]), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    auto *reader = engine->tagReader();
    // One untimed read first: the decoders' one-time set-up is not per file.
    if (!files.isEmpty()) {
        reader->setFileName(files.first());
        reader->length();
        reader->close();
    }
    int readable = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString &file : std::as_const(files)) {
        reader->setFileName(file);
        if (reader->length() > 0)
            ++readable;
        reader->sampleRate();
        reader->channels();
        reader->bitRate();
        reader->close();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    engine->release();
    std::printf("files: %lld\n", static_cast<long long>(files.size()));
    std::printf("readable_files: %d\n", readable);
    std::printf("tag_reader_ms_per_file: %.3f\n", files.isEmpty() ? 0.0 : ms / files.size());
    return 0;
}
