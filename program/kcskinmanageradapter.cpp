/*
 * Configures the KcSkinManager singleton at start-up and deletes it on disposal if it exists.
 */
#include "program/kcskinmanageradapter.h"

#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinmanager.h"

void KcSkinManagerAdapter::open(const QString &skinsPath, const QString &defaultSkinsPath)
{
    KcSkinManager *skins = KcSkinManager::instance();
    // Factory and flags come before the folders, so anything that setting a path triggers already
    // finds them.
    skins->setSkinFactory(new KcAudioPlayerSkinFactory);
    skins->keepLoadedSkins = false;
    skins->encryptedPackages = false;
    skins->setSkinsPath(skinsPath);
    skins->setDefaultSkinsPath(defaultSkinsPath);
}

void KcSkinManagerAdapter::dispose()
{
    if (KcSkinManager::exists())
        delete KcSkinManager::instance();
}
