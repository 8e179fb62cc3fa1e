#include "core/kcfailurenotices.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>

namespace
{
KcFailureNotices *self = nullptr;
}

KcFailureNotices *KcFailureNotices::instance()
{
    if (!self)
        self = new KcFailureNotices;
    return self;
}

KcFailureNotices::KcFailureNotices(QObject *parent) : QObject(parent)
{
    if (!self)
        self = this;
}

KcFailureNotices::~KcFailureNotices()
{
    if (self == this)
        self = nullptr;
}

void KcFailureNotices::report(Kind kind, const QString &text)
{
    {
        QMutexLocker locker(&mutex);
        if (told.contains(kind))
            return;
        told.insert(kind);
    }
    qWarning().noquote() << QStringLiteral("KcFailureNotices::report: %1").arg(text);
    QMetaObject::invokeMethod(
        this, [this, kind, text] { Q_EMIT signalNotice(kind, text); }, Qt::QueuedConnection);
}

void KcFailureNotices::resolved(Kind kind)
{
    QMutexLocker locker(&mutex);
    told.remove(kind);
}
