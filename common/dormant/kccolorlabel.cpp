/*
 * Keeps one colour with its default and reports changes and pointer entry and exit as signals.
 */
#include "common/dormant/kccolorlabel.h"

KcColorLabel::KcColorLabel(const QString &name, const QColor &defaultColor, QWidget *parent)
    : QLabel(parent), m_name(name), m_color(defaultColor), m_defaultColor(defaultColor)
{
}

void KcColorLabel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    const QColor old = m_color;
    // Stored before the signal goes out, so a slot that calls color() already gets the new value.
    m_color = color;
    Q_EMIT colorChanged(old, color);
}

void KcColorLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    Q_EMIT enter(m_color, m_defaultColor);
}

void KcColorLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    Q_EMIT leave(m_color, m_defaultColor);
}
