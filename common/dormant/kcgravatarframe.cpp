/*
 * Turns a finished receiver's image into an icon and paints it inside the frame. The slot finds
 * its receiver through sender(), so it works only when invoked by a signal.
 */
#include "common/dormant/kcgravatarframe.h"

#include "common/dormant/kcgravatarreciever.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

KcGravatarFrame::KcGravatarFrame(QWidget *parent) : QFrame(parent) {}

KcGravatarFrame::~KcGravatarFrame() = default;

void KcGravatarFrame::watch(KcGravatarReciever *reciever)
{
    connect(reciever, &QThread::finished, this, &KcGravatarFrame::recieverFinished);
}

void KcGravatarFrame::recieverFinished()
{
    auto *reciever = qobject_cast<KcGravatarReciever *>(sender());
    if (!reciever)
        return;
    const QImage image = reciever->image();
    // Comes before the null check so that a receiver whose fetch failed is deleted too.
    reciever->deleteLater();
    if (image.isNull())
        return;
    m_icon = std::make_unique<QIcon>();
    m_icon->addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
    repaint();
}

void KcGravatarFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!m_icon)
        return;
    QPainter painter(this);
    m_icon->paint(&painter, contentsRect());
}
