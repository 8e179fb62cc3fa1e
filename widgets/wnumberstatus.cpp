#include "widgets/wnumberstatus.h"

void WNumberStatus::slotSetNumber(int value)
{
    showDigits(QString::number(value));
}

void WNumberStatus::showDigits(const QString &text)
{
    clearElements();
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            appendElement(c.unicode() - '0');
    updateSize();
}
