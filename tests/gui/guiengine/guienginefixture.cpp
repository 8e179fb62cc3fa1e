/*
 * Wires the process-wide skin, plug-in, playlist and library singletons to test doubles and test
 * data, so a GUI engine runs in the test process. The constructor installs everything before
 * createGui(), which builds the interface from it. Each load() then puts a new database under the
 * playlist manager and the library and records its playlist id, which item() needs, so load()
 * comes before item().
 */
#include "guienginefixture.h"

#include "gui/kcguiengine.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinmanager.h"
#include "tests/fixtures/fakesoundengine.h"

#include "tests/fixtures/kcbuildtree.h"
#include <QFile>

using playlist::KcPlaylistManager;

GuiEngineFixture::GuiEngineFixture(bool withSkin)
{
    if (withSkin) {
        KcSkinManager *skins = KcSkinManager::instance();
        skins->setSkinFactory(new KcAudioPlayerSkinFactory);
        skins->encryptedPackages = false;
        skins->setDefaultSkinsPath(kctree::bin("/Skins"));
    }
    sound = new FakeSoundEngine;
    KcPluginManager::instance()->setSoundEngine(sound);
    gui = KcGuiEngine::instance();
    gui->createGui();
}

GuiEngineFixture::~GuiEngineFixture()
{
    KcPlaylistManager::setDatabase({});
    library::audio::KcAudioLibrary::setDatabase({});
}

void GuiEngineFixture::load(const QList<StoredPlaylist::Track> &tracks)
{
    // The counter gives each load a file of its own, db1, then db2, so no rows carry over.
    stored.reset(new StoredPlaylist(dir.filePath(QStringLiteral("db%1").arg(++databases)), tracks));
    KcPlaylistManager::setDatabase(stored->db);
    library::audio::KcAudioLibrary::setDatabase(stored->db);
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    manager->loadPlaylists();
    playlistId = stored->playlistId;
    manager->setActivePlaylist(playlistId);
    manager->setSelectedPlaylist(playlistId);
    manager->setCurrentIndex(0);
}

QSharedPointer<sdk::playlist::KiPlaylistItem> GuiEngineFixture::item(int index) const
{
    return KcPlaylistManager::instance()->item(playlistId, index);
}

QString GuiEngineFixture::file(const QString &name)
{
    const QString path = dir.filePath(name);
    QFile touch(path);
    // Opening for writing creates the file; the QFile destructor closes it.
    touch.open(QIODevice::WriteOnly);
    return path;
}
