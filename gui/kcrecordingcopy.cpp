/*
 * Copies a closed temporary file to its target in chunks on a worker thread, then reports the
 * outcome by signal. The constructor takes the file over, run() works on file names alone, and a
 * failure turns off the file's automatic removal before copied() is emitted, so its fate is
 * settled when a receiver hears of it.
 */
#include "gui/kcrecordingcopy.h"

#include "gui/kcguilog.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

namespace
{
constexpr qint64 ChunkBytes = 1 << 20;

// Copies source into target; the reason when it fails, else empty.
QString copyWhole(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    QByteArray chunk;
    while (!(chunk = in.read(ChunkBytes)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return out.errorString();
        }
    }
    // read() gives an empty chunk both at the end and on an error; without this check a cut-off
    // copy would be committed.
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return in.errorString();
    }
    return out.commit() ? QString() : out.errorString();
}
} // namespace

KcRecordingCopy::KcRecordingCopy(QTemporaryFile *file, const QString &target, QObject *parent)
    : QThread(parent), recording(file), targetName(target)
{
    // A parent left in place would delete the file a second time.
    recording->setParent(nullptr);
    // Closing flushes buffered data, which the copy, reading by name, would otherwise miss.
    recording->close();
}

KcRecordingCopy::~KcRecordingCopy()
{
    // The file must outlive run(), and a QThread may not be destroyed while running.
    wait();
}

QString KcRecordingCopy::recordingName() const
{
    return recording->fileName();
}

void KcRecordingCopy::run()
{
    const QString error = copyWhole(recording->fileName(), targetName);
    if (!error.isEmpty()) {
        recording->setAutoRemove(false);
        qCWarning(lcGui).noquote() << QStringLiteral(
                                          "KcRecordingCopy::run: cannot save the recording as %1: %2; it is "
                                          "kept in %3")
                                          .arg(targetName, error, recording->fileName());
    }
    Q_EMIT copied(error);
}
