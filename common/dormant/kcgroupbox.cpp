/*
 * Shows or hides the direct child widgets on each toggle; deeper ones follow their parents.
 */
#include "common/dormant/kcgroupbox.h"

KcGroupBox::KcGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    setCheckable(true);
    setChecked(true);
    // Connected last, so the initial setup emits neither signal.
    connect(this, &QGroupBox::toggled, this, &KcGroupBox::fold);
}

void KcGroupBox::fold(bool open)
{
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->setVisible(open);
    if (open)
        Q_EMIT expanded();
    else
        Q_EMIT collapsed();
}
