/*
 * Cuts a 32-bit word into bytes, highest first, and joins their hexadecimal forms.
 */
#include "plugins/bassengine/kcbassversion.h"

#include <QStringList>

QString bassVersionText(quint32 version)
{
    QStringList parts;
    for (int shift = 24; shift >= 0; shift -= 8)
        parts << QString::number((version >> shift) & 0xff, 16);
    return parts.join(QLatin1Char('.'));
}
