#include "sdk/kcstreamaddress.h"

#include <QLatin1String>

bool KcStreamAddress::isAddress(const QString &location)
{
    for (const QLatin1String prefix :
         {QLatin1String("http://"), QLatin1String("https://"), QLatin1String("ftp://")}) {
        if (location.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
