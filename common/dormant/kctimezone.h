#ifndef KCTIMEZONE_H
#define KCTIMEZONE_H

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>

#include <array>

// The time zones known to the process: a table from zone id to its record,
// empty until someone fills it. GUI thread only.
class KcTimeZone : public QObject
{
    Q_OBJECT
public:
    explicit KcTimeZone(QObject *parent = nullptr);
};

// One time zone. Only the offset is read here.
struct KcTimeZoneInfo {
    QString name;
    QString displayName;
    // Hours from UTC; fractional for zones such as +5.5.
    double offset = 0;
    QString standardName;
    QString daylightName;
    QDateTime standardDate;
    qint64 standardBias = 0;
    QDateTime daylightDate;
    qint64 daylightBias = 0;
    std::array<char, 172> rawData{};
};

// The process-wide table of time zones by id.
QMap<int, KcTimeZoneInfo> &timeZoneTable();

// The offset in hours of zone zoneId; 0 for an id the table does not hold,
// which stays out of the table.
double zoneOffset(int zoneId);

#endif // KCTIMEZONE_H
