#ifndef KCHEADFORMAT_H
#define KCHEADFORMAT_H

#include "common/kchandovertarget.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// Whether a file's first bytes name another format than its name says: an
// Ogg stream, a FLAC, WAVE, AIFF, MP4, ASF, WavPack or Monkey's Audio file,
// or a PNG, JPEG, GIF, PDF or zip file, under a name whose suffix is not one
// of that format's. Bytes that name no format (MPEG frames, text, damage)
// contradict no name. Used to tell a file that nothing could read as not in
// the format its name says rather than as damaged.
//
// contradicts() is a function on untrusted bytes, any thread. look() reads
// the file's first bytes on the file-system pool (KcFileSystemPool), never
// on the calling thread, and answers once on the receiver's thread: false
// when the file cannot be read or does not answer within AnswerTime.
// Nothing is called when the receiver goes first: the job's answer is
// handed over to the look (KcHandOverTarget), and dropped once it went.
class KcHeadFormat : public QObject
{
    Q_OBJECT
public:
    static bool contradicts(const QString &fileName, const QByteArray &head);
    static void look(const QString &path, QObject *receiver, std::function<void(bool contradicts)> answer);

private:
    KcHeadFormat(QObject *receiver, std::function<void(bool)> answer);
    void finish(bool contradicts);

    bool finished = false;
    std::function<void(bool)> done;
    KcHandOverTarget answers{this};
};

#endif // KCHEADFORMAT_H
