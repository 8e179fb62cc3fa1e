/*
 * Carries a second start's arguments to the running player as text messages. The new process sends
 * "activate" and then, if it has paths, one message listing them; the running one decodes it and
 * holds or opens the paths, depending on engineReady. openMessage() and openedPaths() must stay
 * each other's inverse, as they run in different processes.
 */
#include "program/kcsecondstart.h"

#include "core/kccoreengine.h"
#include "platform/singleapplication/kcsingleapplication.h"
#include "program/kcprogramlog.h"
#include "sdk/kclocalfilename.h"
#include "sdk/kcstreamaddress.h"

#include <QDeadlineTimer>
#include <QDir>

#include <utility>

namespace
{
const QString OpenPrefix = QStringLiteral("open\n");
} // namespace

KcSingleApplication::Delivery KcSecondStart::handOver(KcSingleApplication &app, const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        // Resolved on this side, as the running process has its own current folder: "a/../b.mp3"
        // given in /music becomes "/music/b.mp3".
        if (KcStreamAddress::isAddress(argument))
            paths << argument;
        else
            paths << QDir::cleanPath(QDir::current().absoluteFilePath(argument));
    }
    // Both messages share this limit: if the first takes 1200 ms, 3800 ms remain for the second.
    const QDeadlineTimer deadline(5000);
    const KcSingleApplication::Delivery activated =
        app.sendMessage(QStringLiteral("activate"), int(deadline.remainingTime()));
    if (activated != KcSingleApplication::Delivery::Received || paths.isEmpty())
        return activated;
    return app.sendMessage(openMessage(paths), int(qMax<qint64>(deadline.remainingTime(), 1)));
}

KcSecondStart::KcSecondStart(KcSingleApplication &app)
{
    QObject::connect(&app, &KcSingleApplication::messageReceived, &app, [this](const QString &message) {
        const QStringList paths = openedPaths(message);
        if (paths.isEmpty())
            return;
        qCDebug(lcProgram) << "KcSecondStart:" << paths.size() << "paths handed over";
        take(paths);
    });
}

void KcSecondStart::take(const QStringList &paths)
{
    // A message can arrive while a start-up box runs its own event loop,
    // before the core engine has started.
    if (engineReady)
        KcCoreEngine::instance()->openPaths(paths);
    else
        held << paths;
}

void KcSecondStart::ready()
{
    // Set before the held paths are opened, so that a message arriving meanwhile goes straight to
    // the engine.
    engineReady = true;
    if (!held.isEmpty())
        KcCoreEngine::instance()->openPaths(std::exchange(held, {}));
}

QString KcSecondStart::openMessage(const QStringList &paths)
{
    // Each path as its bytes, percent-encoded, so that a name that is not
    // UTF-8 reaches the running instance whole.
    QStringList encoded;
    // Encoding also keeps the separator unambiguous: a line break inside a name travels as %0A, a
    // percent sign as %25, while "/" stays readable.
    for (const QString &path : paths)
        encoded << QString::fromLatin1(KcLocalFileName::encode(path).toPercentEncoding("/"));
    return OpenPrefix + encoded.join(QLatin1Char('\n'));
}

QStringList KcSecondStart::openedPaths(const QString &message)
{
    if (!message.startsWith(OpenPrefix))
        return {};
    QStringList paths;
    for (const QString &part : message.mid(OpenPrefix.size()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        paths << KcLocalFileName::decode(QByteArray::fromPercentEncoding(part.toLatin1()));
    return paths;
}
