#include "widgets/wnumberstatus.h"

#include <algorithm>

void WNumberStatus::slotSetNumber(int value)
{
    showDigits(QString::number(value));
}

void WNumberStatus::showDigits(const QString &text)
{
    clearElements();
    // A number is never cut: the strip makes room for all its digits.
    setLeastRoom(int(std::count_if(text.begin(), text.end(),
                                   [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })));
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            appendElement(c.unicode() - '0');
    updateSize();
}
