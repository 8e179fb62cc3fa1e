/*
 * Looks a button up by id and checks it with setChecked, which emits toggled if its state changes.
 */
#include "common/kcbuttongroup.h"

#include <QAbstractButton>

KcButtonGroup::KcButtonGroup(QObject *parent) : QButtonGroup(parent) {}

void KcButtonGroup::setCheckedId(int id)
{
    for (QAbstractButton *candidate : buttons()) {
        if (this->id(candidate) == id) {
            candidate->setChecked(true);
            return;
        }
    }
}
