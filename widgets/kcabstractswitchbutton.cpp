/*
 * Keeps the item list, the current index and the pointer state of a button that switches between
 * texts; painting is not done here. Items enter through addItem, and the index changes through
 * storeCurrent, so that the tooltip follows it. Changes of state request a repaint with update().
 */
#include "widgets/kcabstractswitchbutton.h"

#include "skins/keskinproperty.h"

#include <QEnterEvent>
#include <QMouseEvent>

KcAbstractSwitchButton::KcAbstractSwitchButton(QWidget *parent) : WAbstractSkinWidget(parent), items(0, 1)
{
    // Without tracking, move events would arrive only while a mouse button is held.
    setMouseTracking(true);
}

void KcAbstractSwitchButton::applySkin()
{
    keys = property(SkinPropertyDataList).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (isEditing())
        setDataFromPosibleKeys();
    move(position());
}

QString KcAbstractSwitchButton::currentText() const
{
    return hasCurrentItem() ? items.item(current)->text() : QString();
}

// While restricted is set, only texts named in the skin's data list are taken, compared with case.
bool KcAbstractSwitchButton::addItem(const QString &text, const QVariant &value)
{
    if (restricted && !keys.contains(text))
        return false;
    auto *item = new QStandardItem(text);
    item->setData(value, Qt::UserRole);
    items.appendRow(item);
    return true;
}

void KcAbstractSwitchButton::setData(const QList<QString> &texts)
{
    items.removeRows(0, items.rowCount());
    bool added = false;
    for (const QString &text : texts)
        added = addItem(text) || added;
    if (!added) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // An index past the shorter new list is dropped: 4 with three items becomes -1, and the call
    // below then selects item 0 without signals.
    if (current >= items.rowCount())
        storeCurrent(-1);
    // Selects the first item when none is current, and otherwise lets a
    // subclass refresh what depends on the number of items.
    setCurrentIndex(qMax(current, 0), false);
}

void KcAbstractSwitchButton::setDataFromPosibleKeys()
{
    items.removeRows(0, items.rowCount());
    for (const QString &text : property(SkinPropertyDataList).toString().split(QLatin1Char(';')))
        addItem(text);
}

// An index out of range or equal to the current one changes nothing and sends no signal, but still
// repaints.
void KcAbstractSwitchButton::setCurrentIndex(int index, bool notify)
{
    if (index >= 0 && index < items.rowCount() && index != current) {
        storeCurrent(index);
        if (notify) {
            Q_EMIT currentIndexChanged(index);
            Q_EMIT currentTextChanged(currentText());
        }
    }
    update();
}

void KcAbstractSwitchButton::setCurrentItem(const QString &itemName)
{
    for (int row = 0; row < items.rowCount(); ++row) {
        if (items.item(row)->text().compare(itemName, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(row, true);
            return;
        }
    }
    // Reached when no item has this name. -1 fails the range check, so the current item stays and
    // only the tooltip shows the requested name.
    setCurrentIndex(-1, false);
    setToolTip(itemName);
}

void KcAbstractSwitchButton::storeCurrent(int index)
{
    current = index;
    setToolTip(currentText());
}

void KcAbstractSwitchButton::mouseMoveEvent(QMouseEvent *event)
{
    pointerAt = event->position().toPoint();
    // Tested afresh because a pressed widget keeps receiving moves after the pointer has left it.
    inside = rect().contains(pointerAt);
    WAbstractSkinWidget::mouseMoveEvent(event);
    update();
}

void KcAbstractSwitchButton::enterEvent(QEnterEvent *event)
{
    pointerAt = event->position().toPoint();
    inside = true;
    WAbstractSkinWidget::enterEvent(event);
    update();
}

void KcAbstractSwitchButton::leaveEvent(QEvent *event)
{
    inside = false;
    WAbstractSkinWidget::leaveEvent(event);
    update();
}
