/*
 * Decodes raw tag bytes in two stages. The detectors' scores are summed under the list's read
 * lock; then, with that lock released, the winning name is turned into a table or codec through a
 * cache that keeps one entry per name. The functions that change the list take the same lock for
 * writing, so they wait for a running vote.
 */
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
                // The lead is judged on running totals: scores of A 40, B 60, then A 30 make the
                // best A at 40, B at 60 and A again at 70. An equal total leaves the earlier
                // leader in place.
                qint64 &total = totals[it.key()];
                total += it.value();
                if (total > max) {
                    max = total;
                    best = it.key();
                }
            }
        }
    }

    if (max > 0) {
        const Codec &chosen = codec(best);
        if (chosen.table)
            return chosen.table->decode(data, length);
        if (chosen.codec)
            return chosen.codec->toUnicode(data, length);
    }
    QTextCodec *const chosen = codec(defaultCodec).codec;
    if (!chosen)
        return QString::fromUtf8(data, length);
    // Unclaimed text the default code page cannot read is single-byte text
    // of the tag frames that declare ISO-8859-1.
    QTextCodec::ConverterState state;
    // The state reports what a plain conversion hides: with UTF-8 as the default, a text ending in
    // the lone byte 0xE9 leaves an unfinished sequence, so Latin-1 reads it as "é".
    const QString text = chosen->toUnicode(data, length, &state);
    const bool valid = state.invalidChars == 0 && state.remainingChars == 0;
    return valid ? text : QString::fromLatin1(data, length);
}

const KcTextDecoder::Codec &KcTextDecoder::codec(const QByteArray &name) const
{
    {
        QReadLocker locker(&codecLock);
        if (const auto found = codecs.find(name); found != codecs.end())
            return found->second;
    }
    // The lookup and the table's 65,536 pair checks run without the lock, so two threads may both
    // build an entry; try_emplace keeps the first. An unknown name is cached too, with a null
    // codec. The returned reference outlives the lock because std::map does not move its entries.
    Codec named;
    named.codec = QTextCodec::codecForName(name);
    if (named.codec)
        named.table = KcSingleByteTable::of(*named.codec);
    QWriteLocker locker(&codecLock);
    return codecs.try_emplace(name, std::move(named)).first->second;
}

void KcTextDecoder::setDetectors(const QList<sdk::encoding::KiEncodingDetectorPlugin *> &list)
{
    QWriteLocker locker(&lock);
    detectors.clear();
    for (sdk::encoding::KiEncodingDetectorPlugin *detector : list) {
        // A detector listed twice would have its scores counted twice.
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
