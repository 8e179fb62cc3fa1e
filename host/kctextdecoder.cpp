#include "host/kctextdecoder.h"

#include "sdk/encoding/kiencodingdetectorplugin.h"

#include <QMap>
#include <QTextCodec>

namespace encoding
{

KcTextDecoder::KcTextDecoder(const QByteArray &givenDefaultCodec) : defaultCodec(givenDefaultCodec) {}

QString KcTextDecoder::decode(const char *data, int length) const
{
    if (!data || length <= 0)
        return QString();

    QByteArray best = defaultCodec;
    qint64 max = 0;
    QMap<QByteArray, qint64> totals;
    {
        QReadLocker locker(&lock);
        for (sdk::encoding::KiEncodingDetectorPlugin *detector : detectors) {
            const QMap<QByteArray, int> answer = detector->detect(data, length);
            for (auto it = answer.cbegin(); it != answer.cend(); ++it) {
                qint64 &total = totals[it.key()];
                total += it.value();
                if (total > max) {
                    max = total;
                    best = it.key();
                }
            }
        }
    }

    QTextCodec *chosen = max > 0 ? codec(best) : nullptr;
    if (chosen)
        return chosen->toUnicode(data, length);
    chosen = codec(defaultCodec);
    if (!chosen)
        return QString::fromUtf8(data, length);
    // Unclaimed text the default code page cannot read is single-byte text
    // of the tag frames that declare ISO-8859-1.
    QTextCodec::ConverterState state;
    const QString text = chosen->toUnicode(data, length, &state);
    const bool valid = state.invalidChars == 0 && state.remainingChars == 0;
    return valid ? text : QString::fromLatin1(data, length);
}

QTextCodec *KcTextDecoder::codec(const QByteArray &name) const
{
    QMutexLocker locker(&codecLock);
    const auto found = codecs.constFind(name);
    if (found != codecs.cend())
        return *found;
    QTextCodec *named = QTextCodec::codecForName(name);
    codecs.insert(name, named);
    return named;
}

void KcTextDecoder::setDetectors(const QList<sdk::encoding::KiEncodingDetectorPlugin *> &list)
{
    QWriteLocker locker(&lock);
    detectors.clear();
    for (sdk::encoding::KiEncodingDetectorPlugin *detector : list) {
        if (detector && !detectors.contains(detector))
            detectors.append(detector);
    }
}

void KcTextDecoder::addDetector(sdk::encoding::KiEncodingDetectorPlugin *detector)
{
    if (!detector)
        return;
    QWriteLocker locker(&lock);
    if (!detectors.contains(detector))
        detectors.append(detector);
}

void KcTextDecoder::removeDetector(sdk::encoding::KiEncodingDetectorPlugin *detector)
{
    QWriteLocker locker(&lock);
    detectors.removeAll(detector);
}

QList<sdk::encoding::KiEncodingDetectorPlugin *> KcTextDecoder::detectorList() const
{
    QReadLocker locker(&lock);
    return detectors;
}

} // namespace encoding
