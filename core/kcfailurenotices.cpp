/*
 * Keeps one entry per failing kind and source in a list under a mutex, and lets that entry decide
 * whether a report is news. report() adds or updates the entry; resolved() and recovered() remove
 * it, which makes the source's next report announced again. Signals are posted after the lock is
 * released, so a slot may call back in here without deadlock.
 */
#include "core/kcfailurenotices.h"

#include "core/kccorelog.h"

#include <QMutexLocker>

#include <algorithm>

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

void KcFailureNotices::report(Kind kind, const QString &source, const QString &text)
{
    bool told = false;
    {
        QMutexLocker locker(&mutex);
        const auto same = std::find_if(failures.begin(), failures.end(), [&](const Failure &failure) {
            return failure.kind == kind && failure.source == source;
        });
        if (same != failures.end()) {
            if (same->text == text)
                return;
            same->text = text;
            told = true;
        } else {
            // Both texts start equal and later reports change only the first. After "disk full"
            // and then "no access", outstanding() lists "no access" while recovered() withdraws
            // "disk full", the message that was announced.
            failures.append({kind, source, text, text});
        }
    }
    qCWarning(lcCore).noquote() << QStringLiteral("KcFailureNotices::report: %1").arg(text);
    if (told)
        return;
    announcements.post([this, kind, text] { Q_EMIT signalNotice(kind, text); });
}

void KcFailureNotices::resolved(Kind kind, const QString &source)
{
    QMutexLocker locker(&mutex);
    failures.removeIf(
        [&](const Failure &failure) { return failure.kind == kind && failure.source == source; });
}

void KcFailureNotices::recovered(Kind kind, const QString &source)
{
    QString told;
    {
        QMutexLocker locker(&mutex);
        const auto over = std::find_if(failures.cbegin(), failures.cend(), [&](const Failure &failure) {
            return failure.kind == kind && failure.source == source;
        });
        // No entry means nothing is there to withdraw, so calling this after a save that never
        // failed emits nothing.
        if (over == failures.cend())
            return;
        told = over->told;
        failures.erase(over);
    }
    announcements.post([this, kind, told] { Q_EMIT signalWithdrawn(kind, told); });
}

QStringList KcFailureNotices::outstanding() const
{
    QMutexLocker locker(&mutex);
    QStringList texts;
    for (const Failure &failure : failures)
        texts << failure.text;
    return texts;
}
