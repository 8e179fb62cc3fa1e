#include "plugins/cyrillicdetector/kcrussianencodingdetector.h"

#include "plugins/cyrillicdetector/kccyrillicscoring.h"
#include "sdk/keplugintype.h"

#include <climits>

KcRussianEncodingDetector::KcRussianEncodingDetector()
{
    info.type = PluginTypeEncodingDetector;
    info.uuid = QUuid(QStringLiteral("{60674D40-1590-4407-84E4-5EFC1E60105E}"));
    info.name = QStringLiteral("Russian Encoding Detector");
    // Untranslated: the player shows it in the language of the moment.
    info.description = QString::fromLatin1(QT_TR_NOOP("Easily detect russian strings encoding"));
    info.version = QStringLiteral("2011.1");
    info.vendor = QStringLiteral("Tormalin Software");
}

QMap<QByteArray, int> KcRussianEncodingDetector::detect(const char *data, int length)
{
    if (!data || length < 0)
        length = 0;
    else if (length == 0)
        length = static_cast<int>(qstrnlen(data, INT_MAX));
    QMap<QByteArray, int> result;
    const QByteArray codec = KcCyrillicScoring::codecName(data, length);
    // Western text in a single-byte code page is not ours to claim.
    const bool singleByte = codec != "UTF-8" && codec != "UTF-16";
    if (singleByte && KcCyrillicScoring::inLatinWord(data, length))
        return result;
    result.insert(codec, 100);
    return result;
}
