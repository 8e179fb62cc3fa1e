/*
 * Guards one QImage with a mutex, so it can be stored and read from different threads.
 */
#include "common/dormant/kcgravatarreciever.h"

KcGravatarReciever::KcGravatarReciever(QObject *parent) : QThread(parent) {}

QImage KcGravatarReciever::image() const
{
    QMutexLocker locker(&mutex);
    return m_image;
}

void KcGravatarReciever::setImage(const QImage &image)
{
    QMutexLocker locker(&mutex);
    m_image = image;
}
