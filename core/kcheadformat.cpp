/*
 * Compares a file's opening bytes with a table of signatures and then its suffix with those of the
 * format found. look() runs that comparison in a pool job and races it against a timer. Both end
 * in finish(), where the first to arrive gives the answer and the later one is ignored.
 */
#include "core/kcheadformat.h"

#include "common/kcfilesystempool.h"
#include "sdk/kclocalfilename.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace
{

struct Signature {
    qsizetype offset;
    const char *bytes;
    qsizetype size;
};

// A format by the bytes that open its files (one or two signatures, each at
// its offset) and the suffixes its files are named with, space-separated.
struct NamedFormat {
    Signature first;
    Signature second;
    const char *suffixes;
};

const NamedFormat formats[] = {
    {{0, "OggS", 4}, {}, "ogg oga ogx opus spx"},
    {{0, "fLaC", 4}, {}, "flac"},
    {{0, "RIFF", 4}, {8, "WAVE", 4}, "wav wave"},
    {{0, "FORM", 4}, {8, "AIFF", 4}, "aif aiff aifc"},
    {{0, "FORM", 4}, {8, "AIFC", 4}, "aif aiff aifc"},
    {{4, "ftyp", 4}, {}, "m4a m4b m4p mp4 aac alac 3gp"},
    {{0, "\x30\x26\xb2\x75\x8e\x66\xcf\x11", 8}, {}, "wma asf wmv"},
    {{0, "wvpk", 4}, {}, "wv"},
    {{0, "MAC ", 4}, {}, "ape"},
    {{0, "\x89PNG\r\n\x1a\n", 8}, {}, "png"},
    {{0, "\xff\xd8\xff", 3}, {}, "jpg jpeg jpe"},
    {{0, "GIF8", 4}, {}, "gif"},
    {{0, "%PDF-", 5}, {}, "pdf"},
    {{0, "PK\x03\x04", 4}, {}, "zip"},
};

// An absent second signature counts as matched, so formats with one signature need no special
// case. A head too short for the signature yields fewer bytes and does not match.
bool matches(const Signature &signature, const QByteArray &head)
{
    return !signature.bytes || head.mid(signature.offset, signature.size) ==
                                   QByteArray::fromRawData(signature.bytes, signature.size);
}

// The first bytes read: enough for every signature.
constexpr qint64 headSize = 16;

} // namespace

bool KcHeadFormat::contradicts(const QString &fileName, const QByteArray &head)
{
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    for (const NamedFormat &format : formats) {
        // The first format whose signatures both match decides. "fLaC" in "a.ogg" contradicts, in
        // "a.FLAC" it does not, and a name without a suffix claims nothing. "RIFF" without "WAVE"
        // at offset 8 matches no entry and ends in false.
        if (matches(format.first, head) && matches(format.second, head))
            return !suffix.isEmpty() && !QByteArray(format.suffixes).split(' ').contains(suffix);
    }
    return false;
}

void KcHeadFormat::look(const QString &path, QObject *receiver, std::function<void(bool)> answer)
{
    auto *look = new KcHeadFormat(receiver, std::move(answer));
    // The job runs on another thread and may outlive the look, so it only carries the pointer
    // along; the pointer is used in the posted answer alone.
    KcFileSystemPool::instance().start(path, [answers = look->answers.handOver(), look, path] {
        QFile file;
        const bool contradicting = KcLocalFileName::isFile(path) &&
                                   KcLocalFileName::openForReading(file, path) &&
                                   contradicts(path, file.read(headSize));
        answers.post([look, contradicting] { look->finish(contradicting); });
    });
    // The look is the timer's context, so the timer cannot fire into a deleted object.
    QTimer::singleShot(KcFileSystemPool::AnswerTime, look, [look] { look->finish(false); });
}

KcHeadFormat::KcHeadFormat(QObject *receiver, std::function<void(bool)> answer)
    : QObject(receiver), done(std::move(answer))
{
}

void KcHeadFormat::finish(bool contradicting)
{
    if (finished)
        return;
    finished = true;
    deleteLater();
    done(contradicting);
}
