/*
 * Starts the updater as a detached process, or hands program, arguments and folder to a
 * replacement starter. Such a starter is not given the environment; only the direct QProcess start
 * passes on what environment() builds.
 */
#include "gui/kcupdaterlauncher.h"

#include "core/kcplayersettings.h"

#include <QCoreApplication>
#include <QProcess>

namespace
{
KcUpdaterLauncher::Starter &starter()
{
    // Made at the first call, so setStarter() may come before any start; while it is empty,
    // start() takes the QProcess branch.
    static KcUpdaterLauncher::Starter current;
    return current;
}
} // namespace

void KcUpdaterLauncher::start()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QStringList arguments = {QCoreApplication::applicationVersion()};
    if (starter())
        starter()(program(), arguments, folder);
    else {
        QProcess process;
        process.setProgram(program());
        process.setArguments(arguments);
        process.setWorkingDirectory(folder);
        process.setProcessEnvironment(environment());
        process.startDetached();
    }
}

QProcessEnvironment KcUpdaterLauncher::environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // insert() replaces a value of this name that the player itself inherited.
    environment.insert(QStringLiteral("KESTRELLA_LANGUAGE"), KcPlayerSettings::instance()->languageCode());
    return environment;
}

QString KcUpdaterLauncher::program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/updater");
}

void KcUpdaterLauncher::setStarter(const Starter &newStarter)
{
    starter() = newStarter;
}
