/*
 * Holds one shared zone table, created at first use, which callers fill through the reference and
 * zoneOffset reads.
 */
#include "common/dormant/kctimezone.h"

KcTimeZone::KcTimeZone(QObject *parent) : QObject(parent) {}

QMap<int, KcTimeZoneInfo> &timeZoneTable()
{
    static QMap<int, KcTimeZoneInfo> table;
    return table;
}

double zoneOffset(int zoneId)
{
    const QMap<int, KcTimeZoneInfo> &table = timeZoneTable();
    const auto it = table.constFind(zoneId);
    return it == table.cend() ? 0.0 : it->offset;
}
