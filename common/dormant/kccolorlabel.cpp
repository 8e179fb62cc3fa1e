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
    m_color = color;
    emit colorChanged(old, color);
}

void KcColorLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    emit enter(m_color, m_defaultColor);
}

void KcColorLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit leave(m_color, m_defaultColor);
}
