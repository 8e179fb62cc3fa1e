#include "program/kcsecondstart.h"

#include "core/kccoreengine.h"
#include "platform/singleapplication/kcsingleapplication.h"
#include "sdk/kclocalfilename.h"

#include <QDeadlineTimer>
#include <QDir>

namespace
{
const QString OpenPrefix = QStringLiteral("open\n");
} // namespace

bool KcSecondStart::handOver(KcSingleApplication &app, const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        if (KcLocalFileName::exists(argument))
            paths << QDir::cleanPath(QDir::current().absoluteFilePath(argument));
    }
    const QDeadlineTimer deadline(5000);
    if (!app.sendMessage(QStringLiteral("activate"), int(deadline.remainingTime())))
        return false;
    return paths.isEmpty() ||
           app.sendMessage(openMessage(paths), int(qMax<qint64>(deadline.remainingTime(), 1)));
}

void KcSecondStart::listen(KcSingleApplication &app)
{
    QObject::connect(&app, &KcSingleApplication::messageReceived, KcCoreEngine::instance(),
                     [](const QString &message) {
                         const QStringList paths = openedPaths(message);
                         if (!paths.isEmpty())
                             KcCoreEngine::instance()->openPaths(paths);
                     });
}

QString KcSecondStart::openMessage(const QStringList &paths)
{
    // Each path as its bytes, percent-encoded, so that a name that is not
    // UTF-8 reaches the running instance whole.
    QStringList encoded;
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
