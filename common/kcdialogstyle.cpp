/*
 * Draws check boxes and radio buttons from the option's palette and state, and hands other
 * elements to the base style. Both indicators take their ink from the text colour and their ground
 * from the base colour. The check box leaves its frame and mark to kcdialoglook; the radio button
 * is painted here.
 */
#include "common/kcdialogstyle.h"

#include "common/kcdialoglook.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace
{
Qt::CheckState checkState(const QStyleOption *option)
{
    // Tested first, so a partly checked box shows the bar whatever State_On says.
    if (option->state & QStyle::State_NoChange)
        return Qt::PartiallyChecked;
    return (option->state & QStyle::State_On) ? Qt::Checked : Qt::Unchecked;
}

QColor inkOf(const QStyleOption *option)
{
    const bool enabled = option->state & QStyle::State_Enabled;
    return option->palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
}
} // namespace

void KcDialogStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QColor ink = inkOf(option);
    const QColor ground = option->palette.color(QPalette::Base);
    if (element == PE_IndicatorCheckBox) {
        // One pixel stays free on each side: a 16 by 16 area gives a 14 pixel ground, centred
        // under the frame.
        const int side = std::min(option->rect.width(), option->rect.height()) - 2;
        QRect box(0, 0, side, side);
        box.moveCenter(option->rect.center());
        painter->fillRect(box, ground);
        kcdialoglook::drawCheckBox(painter, option->rect, checkState(option), ink);
        return;
    }
    const qreal side = std::min(option->rect.width(), option->rect.height()) - 2;
    QRectF ring(0, 0, side - 1, side - 1);
    ring.moveCenter(QRectF(option->rect).center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, 1));
    painter->setBrush(ground);
    painter->drawEllipse(ring);
    if (option->state & State_On) {
        const bool enabled = option->state & State_Enabled;
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? option->palette.color(QPalette::Highlight) : ink);
        // In a 16 pixel area side is 14 and the ring 13 wide; an inset of 3.5 leaves a dot of 6.
        const qreal inset = side * 0.25;
        painter->drawEllipse(ring.adjusted(inset, inset, -inset, -inset));
    }
    painter->restore();
}
