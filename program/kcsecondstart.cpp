#include "program/kcsecondstart.h"

#include "core/kccoreengine.h"
#include "platform/singleapplication/kcsingleapplication.h"

#include <QDeadlineTimer>
#include <QFileInfo>

namespace
{
const QString OpenPrefix = QStringLiteral("open\n");
} // namespace

bool KcSecondStart::handOver(KcSingleApplication &app, const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        const QFileInfo info(argument);
        if (info.exists())
            paths << info.absoluteFilePath();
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
    return OpenPrefix + paths.join(QLatin1Char('\n'));
}

QStringList KcSecondStart::openedPaths(const QString &message)
{
    if (!message.startsWith(OpenPrefix))
        return {};
    return message.mid(OpenPrefix.size()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
