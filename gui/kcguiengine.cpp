#include "gui/kcguiengine.h"

#include "core/kccoreengine.h"
#include "core/kcequalizermanager.h"
#include "core/kcplayersettings.h"
#include "core/kcvisualizationmanager.h"
#include "gui/kchotkeymanager.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/playlisttemplate.h"
#include "platform/singleapplication/kcsingleapplication.h"
#include "sdk/kivisualizationplugin.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinmanager.h"
#include "widgets/kcinputdialog.h"
#include "widgets/kcplaylistwidget.h"

#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

namespace
{
KcGuiEngine *self = nullptr;

QString askName(const QString &title, const QString &label, const QString &text)
{
    KcInputDialog dialog;
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setText(text);
    return dialog.exec() == QDialog::Accepted ? dialog.text() : QString();
}
} // namespace

KcGuiEngine *KcGuiEngine::instance()
{
    if (!self)
        self = new KcGuiEngine;
    return self;
}

KcGuiEngine::KcGuiEngine() : parentWindow(new QWidget)
{
    if (auto *application = qobject_cast<KcSingleApplication *>(qApp))
        application->setActivationWindow(parentWindow, true);
    KcEqualizerManager::instance()->setNameInput(askName);
}

KcGuiEngine::~KcGuiEngine()
{
    delete miscMenu;
    delete trayMenu;
    delete parentWindow;
    if (self == this)
        self = nullptr;
}

void KcGuiEngine::initConnections()
{
    KcCoreEngine *core = KcCoreEngine::instance();
    connect(core, &KcCoreEngine::signalPlaybackStateChanged, this, &KcGuiEngine::slotChannelStateChanged);
    connect(core, &KcCoreEngine::signalPlayNewTrack, this, &KcGuiEngine::slotPlayNewTrack);
    connect(core, &KcCoreEngine::bufferingProgress, this, &KcGuiEngine::slotBufferingProgress);
    connect(core, &KcCoreEngine::signalConnecting, this, &KcGuiEngine::slotConnecting);
    connect(core, &KcCoreEngine::signalError, this, &KcGuiEngine::slotError);
}

bool KcGuiEngine::createGui()
{
    KcHotkeyManager::instance();
    createMenus();
    if (!applying) {
        applying = true;
        applySettings(AllParts);
        applying = false;
    }
    if (skin)
        return true;
    QMessageBox::critical(nullptr, tr("Error!"), tr("Any skin not found!"), QMessageBox::Ok);
    return false;
}

void KcGuiEngine::createMenus()
{
    miscMenu = new QMenu;
    const QStringList miscActions = {tr("Move to current track")};
    for (int i = 0; i < miscActions.size(); ++i)
        miscMenu->addAction(miscActions.at(i))->setObjectName(QStringLiteral("menuMisc_action%1").arg(i));
    trayMenu = new QMenu;
    const QStringList trayActions = {tr("Show/Hide player"), tr("Play/Pause"), tr("Stop"), tr("Exit")};
    for (int i = 0; i < trayActions.size(); ++i)
        trayMenu->addAction(trayActions.at(i))->setObjectName(QStringLiteral("menuTray_action%1").arg(i));
    KcCoreEngine *core = KcCoreEngine::instance();
    const QList<QAction *> tray = trayMenu->actions();
    connect(tray.at(0), &QAction::triggered, this, [this] {
        if (playerWindow)
            playerWindow->setVisible(!playerWindow->isVisible());
    });
    connect(tray.at(1), &QAction::triggered, core, &KcCoreEngine::slotPause);
    connect(tray.at(2), &QAction::triggered, core, &KcCoreEngine::slotStop);
    connect(tray.at(3), &QAction::triggered, qApp, &QCoreApplication::quit);
}

void KcGuiEngine::applySettings(int parts)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    if (parts & SkinPart)
        loadSkin();
    if ((parts & AdvancedPlaylistPart) && playlistWidget) {
        playlistWidget->setFirstLineTemplate(
            playlist::splitTemplate(settings->playlistItemFirstLineTemplate()));
        playlistWidget->setSecondLineTemplate(
            playlist::splitTemplate(settings->playlistItemSecondLineTemplate()));
    }
    if (parts & HotkeysPart) {
        KcHotkeyManager *hotkeys = KcHotkeyManager::instance();
        hotkeys->setMask(settings->hotkeysEnabled() ? 7 : 3);
        hotkeys->applyChanges();
    }
}

bool KcGuiEngine::loadSkin()
{
    KcSkinManager *skins = KcSkinManager::instance();
    const QString name = KcPlayerSettings::instance()->currentSkinName();
    std::unique_ptr<KaBaseSkin> loaded(skins->skin(name, true, true));
    // A damaged skin never makes the player unstartable: "Default" is tried
    // before giving up.
    if (!qobject_cast<KcAudioPlayerSkin *>(loaded.get()) && name != QLatin1String("Default"))
        loaded.reset(skins->skin(QStringLiteral("Default"), true, true));
    auto *audioSkin = qobject_cast<KcAudioPlayerSkin *>(loaded.get());
    if (!audioSkin)
        return false;
    loaded.release();
    skin.reset(audioSkin);
    if (!playerWindow) {
        playerWindow = new QWidget(parentWindow, Qt::Window);
        visualizationWidget = new QWidget(playerWindow);
        playlistWindow = new QWidget(parentWindow, Qt::Window);
        playlistWidget = new KcPlaylistWidget(playlistWindow);
        (new QVBoxLayout(playlistWindow))->addWidget(playlistWidget);
        connect(playlistWidget, &KcPlaylistWidget::signalPlaylistItemUpdated,
                playlist::KcPlaylistManager::instance(),
                qOverload<QSharedPointer<sdk::playlist::KiPlaylistItem>>(
                    &playlist::KcPlaylistManager::savePlaylistItem));
        quickInfoWindow = new QWidget(parentWindow, Qt::Window);
    }
    playerWindow->setWindowTitle(skin->name);
    playerWindow->show();
    return true;
}

void KcGuiEngine::setDefaultHotkeys(bool apply)
{
    if (apply)
        applySettings(HotkeysPart);
}

void KcGuiEngine::slotChannelStateChanged(int state)
{
    KcVisualizationManager::instance()->setEnabled(state == 2);
}

void KcGuiEngine::onSelectVisualization(QUuid visualizationId)
{
    auto *visualization =
        dynamic_cast<KiVisualizationPlugin *>(KcPluginManager::instance()->plugin(visualizationId));
    KcVisualizationManager::instance()->activateVisualization(visualizationWidget, visualization);
}

void KcGuiEngine::slotPlayNewTrack()
{
    const auto item = playlist::KcPlaylistManager::instance()->currentItem();
    if (quickInfoWindow && item)
        quickInfoWindow->setWindowTitle(item->title());
}

void KcGuiEngine::slotBufferingProgress(int progress)
{
    qDebug() << "KcGuiEngine::slotBufferingProgress:" << progress;
}

void KcGuiEngine::slotConnecting()
{
    qDebug() << "KcGuiEngine::slotConnecting: connecting";
}

void KcGuiEngine::slotError(QString errorText)
{
    qWarning() << "KcGuiEngine::slotError:" << errorText;
}
