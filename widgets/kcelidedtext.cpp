#include "widgets/kcelidedtext.h"

#include <QFontMetrics>

QString KcElidedText::elideRight(const QFontMetrics &metrics, const QString &text, int width)
{
    if (width <= 0)
        return QString();
    // One character more than can show, so that a cut text is still too
    // wide and gets its ellipsis; never half a surrogate pair.
    qsizetype kept = qsizetype(width) + 1;
    if (text.size() <= kept)
        return metrics.elidedText(text, Qt::ElideRight, width);
    if (text.at(kept - 1).isHighSurrogate())
        ++kept;
    const QString shown = metrics.elidedText(text.left(kept), Qt::ElideRight, width);
    // Characters of no width (combining marks) may fit whole: what is cut
    // still shows as cut.
    return shown.size() == kept ? shown + QChar(0x2026) : shown;
}
