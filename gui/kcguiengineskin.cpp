/*
 * Checks whether a skin can be bound to the engine's windows, then builds those windows from it
 * and joins them by snapping and signals. A candidate is meant to pass the check before binding,
 * because binding first tears down the skin in use. From then on the engine owns the new skin, and
 * the windows and menus point into its elements. Widgets are entered in a registry by element id,
 * through which the rest of the engine finds them. The tray control can be rebuilt alone when its
 * type changes, which requires its old widgets to leave the registry first.
 */
#include "gui/kcguiengine.h"

#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinelement.h"
#include "skins/kcskinnametable.h"
#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "skins/keskinproperty.h"
#include "widgets/kcequalizerwindow.h"
#include "widgets/kcparentwindow.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcplaylistwidget.h"
#include "widgets/kcplaylistwindow.h"
#include "widgets/kcquickinfowindow.h"
#include "widgets/kctraycontrolwindow.h"
#include "widgets/wcontainer.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>

namespace
{
// Tray-control types in the order they are tried, with their elements.
const QList<QPair<int, int>> TrayControlTypes = {{1, SkinIdWindowTrayControl},
                                                 {2, SkinIdWindowTrayControlBottom},
                                                 {4, SkinIdWindowTrayControlLeft},
                                                 {8, SkinIdWindowTrayControlRight},
                                                 {16, SkinIdWindowTrayControlTop}};

// A type that is not in the table, 0 included, gets the same element as type 1.
int trayControlElement(int type)
{
    for (const auto &[bit, id] : TrayControlTypes)
        if (bit == type)
            return id;
    return SkinIdWindowTrayControl;
}

// Relies on the order of the type enumeration: a type added between these two bounds counts as a
// widget unless it is excluded here, as menus are.
bool isElementWidgetType(int type)
{
    return type >= SkinTypeButton && type <= SkinTypeTemplateLabel && type != SkinTypeMenu;
}
} // namespace

// Returns the first objection as text, or an empty string when there is none. It only reads the
// candidate, so the skin in use stays untouched whatever the answer.
QString KcGuiEngine::unbindable(const KcAudioPlayerSkin *candidate)
{
    const KcSkinNameTable &sections = KcSkinNameTable::sectionNames();
    const KcSkinNameTable &elements = KcSkinNameTable::elementNames();
    const auto foreignChild = [candidate](const KcSkinElement *parent) -> const KcSkinElement * {
        for (const KcSkinElement *child : candidate->childElements(const_cast<KcSkinElement *>(parent)))
            if (!isElementWidgetType(child->type))
                return child;
        return nullptr;
    };
    // Sections and elements have separate name tables. A child that is no section has an empty
    // word in the first, and its name is then taken from the second.
    const auto misplaced = [&](const KcSkinElement *child, const KcSkinElement *parent) {
        const QString word = sections.word(child->id);
        return QStringLiteral("\"%1\" cannot be placed in \"%2\"")
            .arg(word.isEmpty() ? elements.word(child->id) : word, sections.word(parent->id));
    };
    // These windows hold their widgets directly, so their children are tested at once. A window
    // the candidate does not define is passed over.
    for (int id : {SkinIdWindowPlayer, SkinIdWindowEqualizer, SkinIdWindowQuickInfo, SkinIdWindowTrayControl,
                   SkinIdWindowTrayControlTop, SkinIdWindowTrayControlBottom, SkinIdWindowTrayControlLeft,
                   SkinIdWindowTrayControlRight}) {
        if (const KcSkinElement *window = candidate->element(id))
            if (const KcSkinElement *child = foreignChild(window))
                return misplaced(child, window);
    }
    // The playlist window holds its widgets one level down, in containers. Its other children are
    // not tested, because initContainers skips them as well.
    if (const KcSkinElement *playlist = candidate->element(SkinIdWindowPlaylist)) {
        for (const KcSkinElement *container : candidate->childElements(const_cast<KcSkinElement *>(playlist)))
            if (container->type == SkinTypeContainer)
                if (const KcSkinElement *child = foreignChild(container))
                    return misplaced(child, container);
    }
    // Code elsewhere reaches these two by id and expects a certain class. The quick filter, for
    // one, casts the search field to QLineEdit and would get null from any other type.
    const auto all = candidate->elementsById;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if ((it.key() == SkinIdEditSearch && it.value()->type != SkinTypeLineEdit) ||
            (it.key() == SkinIdSwitchButtonVisualization && it.value()->type != SkinTypeSwitchButton))
            return QStringLiteral("\"%1\" has a type it cannot have").arg(elements.word(it.key()));
    }
    return QString();
}

// A null skin returns false and leaves the present one in place. Any other is owned by the engine
// from the assignment on, even if a later step returns false, and is deleted by clearSkin. It must
// not be the skin already in use, since clearSkin deletes that one first.
bool KcGuiEngine::initSkin(KcAudioPlayerSkin *newSkin)
{
    if (!newSkin)
        return false;
    clearSkin();
    namedWidgets.clear();
    skin = newSkin;
    // Fonts are registered before the style sheet and the windows, so that the families these name
    // can be found.
    loadSkinFonts();

    QColor colour;
    if (const KcSkinElement *global = skin->element(SkinIdGlobalSection)) {
        const QString style = global->property(SkinPropertyStyle).toString();
        if (!style.isEmpty())
            qApp->setStyleSheet(style);
        colour = global->property(SkinPropertyColor).value<QColor>();
    }
    contextMenuElement = skin->element(SkinIdMenuContext);
    setMenuSkin(contextMenuElement);

    // Each window is created even if the skin has no element for it; only the element is optional.
    // That is why the code further down uses the window pointers untested.
    playerWindow = new KcPlayerWindow(parentWindow);
    if (KcSkinElement *element = skin->element(SkinIdWindowPlayer))
        playerWindow->setSkinElement(element);
    if (!initElements(playerWindow))
        return false;

    playlistWindow = new KcPlaylistWindow(parentWindow);
    if (KcSkinElement *element = skin->element(SkinIdWindowPlaylist))
        playlistWindow->setSkinElement(element);
    if (!initContainers(playlistWindow))
        return false;

    equalizerWindow = new KcEqualizerWindow(parentWindow);
    if (KcSkinElement *element = skin->element(SkinIdWindowEqualizer))
        equalizerWindow->setSkinElement(element);
    equalizerWindow->setMoveButtons(Qt::LeftButton);
    if (!initElements(equalizerWindow))
        return false;

    quickInfoWindow = new KcQuickInfoWindow(parentWindow);
    if (KcSkinElement *element = skin->element(SkinIdWindowQuickInfo))
        quickInfoWindow->setSkinElement(element);
    quickInfoWindow->setMoveButtons(Qt::LeftButton);
    // Or-ing keeps the flags the window already has. With the bypass hint, an X11 window manager
    // neither frames nor places this window.
    quickInfoWindow->setWindowFlags(quickInfoWindow->windowFlags() | Qt::WindowStaysOnTopHint |
                                    Qt::X11BypassWindowManagerHint);
    if (!initElements(quickInfoWindow))
        return false;

    // Type 0 is not in the table, so the window's own type decides. The call also creates the tray
    // control window, which the loops below use, so it cannot move after them.
    initTrayControl(0);

    playerWindow->addSnapWindow(playlistWindow);
    playlistWindow->addSnapWindow(playerWindow);
    playlistWindow->addSnapWindow(equalizerWindow);
    playlistWindow->addMasterCandidate(playerWindow);
    equalizerWindow->addMasterCandidate(playerWindow);
    equalizerWindow->addSnapWindow(playerWindow);

    for (KcBaseWindow *skinWindow :
         {static_cast<KcBaseWindow *>(playerWindow), static_cast<KcBaseWindow *>(playlistWindow),
          static_cast<KcBaseWindow *>(equalizerWindow), static_cast<KcBaseWindow *>(trayControlWindow),
          static_cast<KcBaseWindow *>(quickInfoWindow)})
        skinWindow->setHelperColor(colour);

    attachPlaylistScrollBar();
    prepareSwitchButtons();

    // The signals are connected once the windows are built, so what the windows emit during
    // construction does not reach the slots that save visibility and geometry.
    connect(parentWindow, &KcParentWindow::windowClosed, this, &KcGuiEngine::slotExit);
    connect(playerWindow, &KcBaseWindow::windowClosed, this, &KcGuiEngine::slotExit);
    for (KcBaseWindow *skinWindow :
         {static_cast<KcBaseWindow *>(playerWindow), static_cast<KcBaseWindow *>(playlistWindow),
          static_cast<KcBaseWindow *>(equalizerWindow), static_cast<KcBaseWindow *>(trayControlWindow)}) {
        connect(skinWindow, &KcBaseWindow::signalVisibleChanged, this, &KcGuiEngine::slotVisibleChanged);
        connect(skinWindow, &KcBaseWindow::signalChangeWindowState, this,
                &KcGuiEngine::slotWindowStateChanged);
    }
    // The quick info window is connected for its geometry only, as slotVisibleChanged has no case
    // for it.
    for (KcBaseWindow *skinWindow :
         {static_cast<KcBaseWindow *>(playerWindow), static_cast<KcBaseWindow *>(playlistWindow),
          static_cast<KcBaseWindow *>(equalizerWindow), static_cast<KcBaseWindow *>(quickInfoWindow),
          static_cast<KcBaseWindow *>(trayControlWindow)})
        connect(skinWindow, &KcBaseWindow::signalGeometryChanged, this,
                &KcGuiEngine::slotWindowGeometryChanged);
    connect(trayControlWindow, &KcBaseWindow::windowClosed, this, &KcGuiEngine::slotExit);
    connect(trayControlWindow, &KcTrayControlWindow::typeChanged, this, &KcGuiEngine::initTrayControl);

    attachHotkeys();
    return true;
}

// Fills the playlist window container by container, ignoring children of other types. The first
// container whose elements fail ends the work with false.
bool KcGuiEngine::initContainers(KcBaseWindow *skinWindow)
{
    QList<WContainer *> containers;
    for (KcSkinElement *child : skin->childElements(skinWindow->skinElement())) {
        if (child->type != SkinTypeContainer)
            continue;
        auto *container = new WContainer(skinWindow);
        container->setMode(KeSkinMode::Editing);
        container->setSkinElement(child);
        registerWidget(child->id, container);
        containers << container;
        if (!initElements(container))
            return false;
        container->pack(child->id == SkinIdContainerPlaylist ? WContainer::PackSideBySide
                                                             : WContainer::PackAnchored);
    }
    // The skin is applied in a second pass, when all containers have been filled and packed.
    for (WContainer *container : containers)
        container->applySkin();
    return true;
}

// Runs with 0 while a skin is being bound, and again with the chosen type when the window reports
// a change. The first run creates the window; later ones only exchange its contents.
void KcGuiEngine::initTrayControl(int controlType)
{
    if (!skin)
        return;
    const bool existed = trayControlWindow;
    if (!existed) {
        trayControlWindow = new KcTrayControlWindow(parentWindow);
        trayControlWindow->setMoveButtons(Qt::LeftButton);
        // Collects the types this skin can show. Elements for types 1, 2 and 16 give 1 | 2 | 16 =
        // 19.
        int types = 0;
        for (const auto &[bit, id] : TrayControlTypes)
            if (skin->element(id))
                types |= bit;
        trayControlWindow->setAllowedTypes(types);
    }
    // A type counts only if the skin has its element. Asking for 4 in a skin without the left
    // variant falls back to the window's current type.
    bool available = false;
    for (const auto &[bit, id] : TrayControlTypes)
        available = available || (bit == controlType && skin->element(id));
    if (controlType == 0 || !available)
        controlType = trayControlWindow->type();
    const int id = trayControlElement(controlType);
    KcSkinElement *element = skin->element(id);
    // A repeated request for the element already in place ends here without a rebuild. Without an
    // element the window exists but stays bare, which is the case trayControlHasElement tells
    // apart.
    if (!element || trayControlWindow->elementId() == id)
        return;
    const bool visible = trayControlWindow->isVisible();
    if (existed) {
        // The registry is cleared first because it would otherwise keep pointers to widgets about
        // to go. deleteLater leaves them alive until control is back in the event loop, so a child
        // whose event led here is not destroyed in mid-call.
        unregisterDescendants(trayControlWindow);
        for (QWidget *child : trayControlWindow->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->deleteLater();
    }
    trayControlWindow->setSkinElement(element);
    initElements(trayControlWindow);
    onRefreshTrackInfo();
    // Qt does not show a child added to a window that is already visible, so the new ones need an
    // explicit show.
    if (visible)
        for (QWidget *child : trayControlWindow->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->show();
}

// Data that Qt cannot load as a font gives -1 and is skipped. The other ids are kept for
// unloadSkinFonts.
void KcGuiEngine::loadSkinFonts()
{
    for (const QByteArray &data : std::as_const(skin->fonts)) {
        const int id = QFontDatabase::addApplicationFontFromData(data);
        if (id != -1)
            fontIds << id;
    }
}

void KcGuiEngine::unloadSkinFonts()
{
    for (int id : std::as_const(fontIds))
        QFontDatabase::removeApplicationFont(id);
    // Without this a second call would remove ids that no longer belong to this skin.
    fontIds.clear();
}

// Gives null for an id nobody registered, which is normal for a skin lacking that element; callers
// must test for it.
KaSkinable *KcGuiEngine::skinWidget(int id) const
{
    return widgetsById.value(id);
}

// The registry does not own its widgets. Entries must be dropped, by clearSkin or
// unregisterDescendants, no later than the widgets are destroyed.
void KcGuiEngine::registerWidget(int id, KaSkinable *widget)
{
    widgetsById.insert(id, widget);
}

void KcGuiEngine::unregisterDescendants(QObject *ancestor)
{
    // Climbs the parent chain starting from the object itself, so the ancestor's own entry goes
    // too. A null object counts as outside and its entry stays.
    const auto inside = [ancestor](QObject *object) {
        for (QObject *o = object; o; o = o->parent())
            if (o == ancestor)
                return true;
        return false;
    };
    // erase returns the next position, so the iterator is advanced only when nothing was erased.
    for (auto it = widgetsById.begin(); it != widgetsById.end();) {
        if (inside(dynamic_cast<QObject *>(it.value())))
            it = widgetsById.erase(it);
        else
            ++it;
    }
    for (auto it = namedWidgets.begin(); it != namedWidgets.end();) {
        if (inside(it.value()))
            it = namedWidgets.erase(it);
        else
            ++it;
    }
}
