// settings_dialog_show [FOLDER]: a harness to look at the settings dialog
// with the plug-ins, skins and languages of the built player (a temporary
// HOME keeps the user's settings out of it). With FOLDER it grabs every
// page of the tree into FOLDER/<page>.png and quits; without it the dialog
// stays until closed. Prints "pages: <count>".
#include "dialogs/kcassociationlibrary.h"
#include "dialogs/kcassociationmanager.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "host/kcaudiotrackproviderpluginloader.h"
#include "host/kcencodingdetectorpluginloader.h"
#include "host/kcenginepluginloader.h"
#include "host/kclanguagemanager.h"
#include "host/kcpluginmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/keplugintype.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinmanager.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "tests/fixtures/kcbuildtree.h"
#include <cstdio>

int main(int argc, char **argv)
{
    // The environment is set before QApplication exists, because Qt and the plug-ins may read it
    // as they start. The XDG folders are set too: where the session defines them they take
    // precedence over HOME and would lead back to the user's own files.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("KC_AUDIO_DEVICE", "nosound");
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // From here on a relative FOLDER is resolved against the bin folder, not the one the harness
    // was started in.
    QDir::setCurrent(kctree::bin());

    KcLanguageManager::instance()->setLanguagesFolder(kctree::bin("/lang"));
    KcLanguageManager::instance()->scanLanguages();
    KcLanguageManager::instance()->select(0);
    KcSkinManager *skins = KcSkinManager::instance();
    skins->setSkinFactory(new KcAudioPlayerSkinFactory);
    skins->setDefaultSkinsPath(kctree::bin("/Skins"));
    skins->skin(QStringLiteral("Default"), true, false);
    KcAssociationLibrary library;
    KcAssociationManager::instance()->setLibrary(&library);
    KcPluginManager *plugins = KcPluginManager::instance();
    // A loader is registered for each type in the mask before loadPlugins() is asked for those
    // types.
    plugins->registerLoader(PluginTypeSoundEngine, new KcEnginePluginLoader);
    plugins->registerLoader(PluginTypeTrackProvider, new library::audio::KcAudioTrackProviderPluginLoader);
    plugins->registerLoader(PluginTypeEncodingDetector, new encoding::KcEncodingDetectorPluginLoader);
    plugins->loadPlugins(PluginTypeSoundEngine | PluginTypeTrackProvider | PluginTypeEncodingDetector);
    // The list has to be checked first, since first() must not be called on an empty one.
    if (!plugins->plugins(PluginTypeSoundEngine).isEmpty())
        plugins->setSoundEngine(
            dynamic_cast<KaSoundEnginePlugin *>(plugins->plugins(PluginTypeSoundEngine).first()));
    KcAssociationManager::instance()->updateGroupStates();

    int pages = 0;
    {
        // The block destroys the dialog before the engine is detached below.
        KcPlayerSettingsDialog dialog;
        dialog.show();
        if (argc < 2)
            return application.exec();
        auto *tree = dialog.findChild<QTreeWidget *>();
        // The iterator goes through nested items as well as top-level ones, parents before their
        // children, so a parent item counts as a page too.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            tree->setCurrentItem(*it);
            // Lets the page change and its pending layout events run before the picture is taken.
            QApplication::processEvents();
            QString name = (*it)->text(0).toLower();
            // Each run of other characters becomes one dash: "Sound / Output" gives
            // "sound-output". Items whose names come out equal share one file, and the later
            // picture replaces the earlier.
            name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
            dialog.grab().save(QDir(QString::fromLocal8Bit(argv[1])).filePath(name + QStringLiteral(".png")));
            ++pages;
        }
    }
    plugins->setSoundEngine(nullptr);
    std::printf("pages: %d\n", pages);
    return 0;
}
