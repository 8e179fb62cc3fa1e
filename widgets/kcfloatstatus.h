#ifndef KCFLOATSTATUS_H
#define KCFLOATSTATUS_H

#include "widgets/wstatus.h"

// A status strip showing a decimal number: digits as frames 0-9 and the
// point as frame 10; other characters are skipped.
class KcFloatStatus : public WStatus
{
    Q_OBJECT
public:
    using WStatus::WStatus;

public Q_SLOTS:
    void setValue(const QString &number);
    // Shows the value with exactly one digit after the point.
    void setValue(float value);
};

#endif // KCFLOATSTATUS_H
