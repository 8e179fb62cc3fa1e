#include "gui/kcguiengine.h"

#include "skins/kcaudioplayerskin.h"
#include "widgets/kaskinable.h"
#include "widgets/kcbasewindow.h"

bool KcGuiEngine::initSkin(KcAudioPlayerSkin *newSkin)
{
    if (!newSkin)
        return false;
    clearSkin();
    skin = newSkin;
    return true;
}

bool KcGuiEngine::initContainers(KcBaseWindow *)
{
    return true;
}

void KcGuiEngine::initTrayControl(int) {}

void KcGuiEngine::loadSkinFonts() {}

void KcGuiEngine::unloadSkinFonts() {}

KaSkinable *KcGuiEngine::skinWidget(int id) const
{
    return widgetsById.value(id);
}

bool KcGuiEngine::initElements(QObject *)
{
    return true;
}

void KcGuiEngine::registerWidget(int id, KaSkinable *widget)
{
    widgetsById.insert(id, widget);
}

void KcGuiEngine::unregisterDescendants(QObject *) {}

void KcGuiEngine::connectWindow(KcBaseWindow *) {}
