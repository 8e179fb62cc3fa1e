#include "gui/kcguiengine.h"

#include "widgets/kcmenu.h"

#include <QAction>

void KcGuiEngine::createMenus()
{
    for (KcMenu **menu : {&playerMenu, &trayMenu, &miscMenu, &equalizerMenu, &addMenu, &removeMenu, &sortMenu,
                          &quickFilterMenu})
        *menu = new KcMenu;
}

void KcGuiEngine::setMenuSkin(KcSkinElement *) {}

void KcGuiEngine::retranslate() {}

QMenu *KcGuiEngine::addonMiscMenu() const
{
    return miscMenu;
}

QMenu *KcGuiEngine::addonTrayMenu() const
{
    return trayMenu;
}

void KcGuiEngine::createTrayIcon() {}

void KcGuiEngine::setTrayIcon(int) {}

void KcGuiEngine::slotTrayActivated(QSystemTrayIcon::ActivationReason) {}

void KcGuiEngine::onTrayTimerTimeout() {}

void KcGuiEngine::onNewVersionAvailable(QString) {}

void KcGuiEngine::onTrayMessageClicked() {}
