/*
 * Rebuilds a strip of frames from a number's text, 12.5 giving frames 1, 2, 10 and 5, then updates
 * its size once.
 */
#include "widgets/kcfloatstatus.h"

namespace
{
constexpr int PointFrame = 10;
}

void KcFloatStatus::setValue(const QString &number)
{
    clearElements();
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            appendElement(c.unicode() - '0');
        else if (c == QLatin1Char('.'))
            appendElement(PointFrame);
    }
    updateSize();
}

void KcFloatStatus::setValue(float value)
{
    setValue(QString::number(value, 'f', 1));
}
