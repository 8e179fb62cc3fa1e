#include "gui/kcguiengine.h"

#include "common/kcupdatesmanager.h"
#include "core/kccoreengine.h"
#include "core/kcequalizermanager.h"
#include "core/kcplayersettings.h"
#include "core/kesettingspart.h"
#include "core/kimodalboxes.h"
#include "gui/kchotkeymanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "platform/singleapplication/kcsingleapplication.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinmanager.h"
#include "widgets/kcmenu.h"
#include "widgets/kcparentwindow.h"

#include <QApplication>
#include <QTimer>

namespace
{
KcGuiEngine *self = nullptr;

QString askName(const QString &title, const QString &label, const QString &text)
{
    QVariant name;
    const int result = KiModalBoxes::current()->exec(KiModalBoxes::NameInput, nullptr,
                                                     QStringList({title, label, text}), &name);
    return result == QDialog::Accepted ? name.toString() : QString();
}
} // namespace

KcGuiEngine *KcGuiEngine::instance()
{
    if (!self)
        self = new KcGuiEngine;
    return self;
}

KcGuiEngine *KcGuiEngine::existing()
{
    return self;
}

KcGuiEngine::KcGuiEngine(QObject *parent) : KcSettingsObject(parent), parentWindow(new KcParentWindow)
{
    if (auto *application = qobject_cast<KcSingleApplication *>(qApp)) {
        application->setActivationWindow(parentWindow, true);
        connect(application, &KcSingleApplication::messageReceived, this, [this](const QString &message) {
            if (message == QLatin1String("activate"))
                onActivationRequested();
        });
    }
    parentWindow->show();
    KcEqualizerManager::instance()->setNameInput(askName);
}

KcGuiEngine::~KcGuiEngine()
{
    clearSkin();
    delete trayIcon;
    trayIcon = nullptr;
    delete trayClickTimer;
    trayClickTimer = nullptr;
    for (KcMenu *menu :
         {playerMenu, trayMenu, miscMenu, equalizerMenu, addMenu, removeMenu, sortMenu, quickFilterMenu})
        delete menu;
    delete parentWindow;
    if (self == this)
        self = nullptr;
}

void KcGuiEngine::initConnections()
{
    connect(KcEqualizerManager::instance(), &KcEqualizerManager::signalCurrentChanged, this,
            &KcGuiEngine::slotEqUpdatePeaks);
    playlist::KcPlaylistManager *playlists = playlist::KcPlaylistManager::instance();
    connect(playlists, &playlist::KcPlaylistManager::selectedPlaylistChanged, this,
            &KcGuiEngine::onSelectedPlaylistChanged);
    connect(playlists, &playlist::KcPlaylistManager::playlistDataChanged, this,
            &KcGuiEngine::onSelectedPlaylistChanged);
    connect(playlists, &playlist::KcPlaylistManager::currentItemDataChanged, this,
            &KcGuiEngine::onRefreshTrackInfo);
    connect(playlists, &playlist::KcPlaylistManager::playlistRemoved, this, &KcGuiEngine::onPlaylistRemoved);
    KcCoreEngine *core = KcCoreEngine::instance();
    connect(core, &KcCoreEngine::signalPlayNewTrack, this, &KcGuiEngine::slotPlayNewTrack);
    connect(core, &KcCoreEngine::signalPlaybackStateChanged, this, &KcGuiEngine::slotChannelStateChanged);
    connect(core, &KcCoreEngine::bufferingProgress, this, &KcGuiEngine::onBufferingProgress);
    connect(core, &KcCoreEngine::signalError, this, &KcGuiEngine::onError);
    connect(core, &KcCoreEngine::signalConnecting, this, &KcGuiEngine::onConnecting);
    connect(updater::KcUpdatesManager::instance(), &updater::KcUpdatesManager::newVersionAvailable, this,
            &KcGuiEngine::onNewVersionAvailable);
}

bool KcGuiEngine::createGui()
{
    registerHotkeys();
    createMenus();
    createTrayIcon();
    applying = true;
    applySettings(-1);
    applying = false;
    if (skin)
        return true;
    KiModalBoxes::current()->critical(QObject::tr("Error!"), QObject::tr("Any skin not found!"));
    return false;
}

void KcGuiEngine::applySettings(int parts)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    if (parts & SkinPart) {
        const QString name = settings->currentSkinName();
        auto *loaded = qobject_cast<KcAudioPlayerSkin *>(KcSkinManager::instance()->skin(name, true, true));
        if (!initSkin(loaded))
            return;
        parts |= WindowsPart;
        slotEqUpdatePeaks();
    }
    if (parts & HotkeysPart) {
        KcHotkeyManager *hotkeys = KcHotkeyManager::instance();
        // Without a stored document the default keys are in force, on every
        // start and not only the first.
        const QByteArray document = settings->hotkeysData();
        if (document.isEmpty())
            setDefaultHotkeys(false);
        else
            hotkeys->load(document);
        hotkeys->setMask(settings->hotkeysEnabled() ? 7 : 3);
        hotkeys->applyChanges();
    }
    if (parts & LanguagePart)
        retranslate();
}

QRect KcGuiEngine::defaultPlacement(int number, const QSize &workArea, const QSize &size, int playerWidth)
{
    const int w = workArea.width();
    const int h = workArea.height();
    switch (number) {
    case Gui::WindowPlayer:
        return QRect(QPoint(w / 2 - size.width() - 30, h / 3 - size.height() - 30), size);
    case Gui::WindowPlaylist:
        return QRect((w - playerWidth) / 2, h / 3 + 30, size.width(), h / 2 - 60);
    case Gui::WindowEqualizer:
        return QRect(QPoint(w / 2 + 30, h / 3 - size.height() - 30), size);
    case Gui::WindowQuickInfo:
        return QRect(QPoint(w - size.width(), h - size.height()), size);
    case Gui::WindowTrayControl:
        return QRect(QPoint((w - size.width()) / 2, (h - size.height()) / 2), size);
    default:
        return QRect();
    }
}

QRect KcGuiEngine::onScreen(const QRect &stored, const QRect &fallback, const QList<QRect> &screens)
{
    if (stored.isNull())
        return fallback;
    for (const QRect &screen : screens)
        if (screen.intersects(stored))
            return stored;
    return fallback;
}
