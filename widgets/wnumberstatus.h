#ifndef WNUMBERSTATUS_H
#define WNUMBERSTATUS_H

#include "widgets/wstatus.h"

// A status strip showing the decimal digits of a number (frames 0-9); any
// other character, a minus sign included, is skipped. A number with more
// digits than "Maximum" widens the strip to the left, never losing a digit.
class WNumberStatus : public WStatus
{
    Q_OBJECT
public:
    using WStatus::WStatus;

    void showDigits(const QString &text);

public Q_SLOTS:
    void slotSetNumber(int value);
};

#endif // WNUMBERSTATUS_H
