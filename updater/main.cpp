// The update program: started by the player with the player's version as its
// only argument, it shows that version beside the one the update service
// names, in the player's language (KESTRELLA_LANGUAGE) and dark look.
// Exit codes: 2 for any other argument count (checked before anything
// else is made), 0 when another update program already runs, else the event
// loop's result.

#include <QApplication>
#include <QDir>
#include <QPixmapCache>

#include "common/kcdialoglook.h"
#include "common/kcupdatesmanager.h"
#include "platform/singleapplication/kcsingleapplication.h"
#include "updater/kcupdaterdialog.h"
#include "updater/kcupdaterlanguage.h"

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;

    KcSingleApplication app(QStringLiteral("Kestrella-Updater"), argc, argv);
    if (app.isRunning()) {
        app.sendMessage(QStringLiteral("activate"), 5000);
        return 0;
    }

    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QCoreApplication::setApplicationName(QStringLiteral("Kestrella"));
    QCoreApplication::setApplicationVersion(QString::fromLocal8Bit(argv[1]));
    QCoreApplication::setOrganizationName(QStringLiteral("Tormalin Software"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("kestrella.org"));
    app.setQuitOnLastWindowClosed(true);
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());

    kcupdaterlanguage::install(QCoreApplication::applicationDirPath() + QStringLiteral("/lang"),
                               qEnvironmentVariable("KESTRELLA_LANGUAGE"));
    kcdialoglook::prepareApplication(app);
    QPixmapCache::setCacheLimit(0);

    updater::KcUpdatesManager::instance()->setUrl(updater::KcUpdatesManager::serviceUrl());

    auto *dialog = new KcUpdaterDialog();
    dialog->setWindowTitle(QStringLiteral("Kestrella") + QStringLiteral(" Updater"));
    kcdialoglook::apply(dialog);
    kcdialoglook::place(dialog, QRect());
    dialog->show();
    const int result = app.exec();
    delete dialog;
    return result;
}
