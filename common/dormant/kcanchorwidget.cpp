/*
 * Builds a 3 x 3 grid of checkable buttons and turns clicks into reports of the former and the new
 * anchor.
 */
#include "common/dormant/kcanchorwidget.h"

#include "common/kcbuttongroup.h"

#include <QGridLayout>
#include <QToolButton>

KcAnchorWidget::KcAnchorWidget(QWidget *parent) : QWidget(parent), buttons(new KcButtonGroup(this))
{
    auto *grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int type = 1; type <= 9; ++type) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString("anchorButton%1").arg(type));
        button->setCheckable(true);
        button->setFixedSize(20, 20);
        // Anchor 6, for example, lands in row 5 / 3 = 1, column 5 % 3 = 2.
        grid->addWidget(button, (type - 1) / 3, (type - 1) % 3);
        buttons->addButton(button, type);
    }
    buttons->setCheckedId(current);
    connect(buttons, &KcButtonGroup::idClicked, this, &KcAnchorWidget::anchorClicked);
}

void KcAnchorWidget::anchorClicked(int type)
{
    const int checked = buttons->checkedId();
    if (checked != current)
        Q_EMIT anchorEdited(current, checked);
    // Updated after the signal, so a directly connected receiver still reads the former anchor
    // from currentAnchor().
    current = type;
}
