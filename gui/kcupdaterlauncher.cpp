#include "gui/kcupdaterlauncher.h"

#include <QCoreApplication>
#include <QProcess>

namespace
{
KcUpdaterLauncher::Starter &starter()
{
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
    else
        QProcess::startDetached(program(), arguments, folder);
}

QString KcUpdaterLauncher::program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/updater");
}

void KcUpdaterLauncher::setStarter(const Starter &newStarter)
{
    starter() = newStarter;
}
