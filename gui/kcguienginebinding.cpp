/*
 * Turns the elements of a loaded skin into live widgets and wires them to the player's core,
 * playlists and equalizer. initElements walks the children of a parent's skin element, has
 * createElementWidget build a widget for each, and then binds, skins, registers and stacks them.
 * Widgets seldom know each other: they meet through signals of the engine, so a filter field and a
 * playlist work together whichever was created first. attachPlaylistScrollBar and
 * prepareSwitchButtons look widgets up by element id, so they find something only once
 * initElements has registered those widgets.
 */
#include "gui/kcguiengine.h"

#include "gui/buttontooltips.h"
#include "gui/kcguilog.h"

#include "core/kccoreengine.h"
#include "core/kcequalizermanager.h"
#include "core/kcplayersettings.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinelement.h"
#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "skins/keskinproperty.h"
#include "widgets/kcfloatstatus.h"
#include "widgets/kcmenu.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcplaylistwidget.h"
#include "widgets/kcspectrum.h"
#include "widgets/kcstaticimage.h"
#include "widgets/kcswitchbutton.h"
#include "widgets/kctabwidget.h"
#include "widgets/kctemplatelabel.h"
#include "widgets/kctimestatus.h"
#include "widgets/wactiveimage.h"
#include "widgets/wactivelabel.h"
#include "widgets/wbutton.h"
#include "widgets/wcreepline.h"
#include "widgets/wequalizerdisplay.h"
#include "widgets/wextslider.h"
#include "widgets/wlabel.h"
#include "widgets/wlineedit.h"
#include "widgets/wlistbutton.h"
#include "widgets/wnumberstatus.h"
#include "widgets/wscrollbar.h"
#include "widgets/wslider.h"
#include "widgets/wstarrating.h"
#include "widgets/wstatus.h"
#include "widgets/wtimepanel.h"
#include "widgets/wtoggledbutton.h"
#include "widgets/wvisualization.h"

using playlist::KcPlaylistManager;

namespace
{
// The tooltip and key prefix of a button element id, or null.
const buttontooltips::Button *buttonRole(int id)
{
    for (const buttontooltips::Button &button : buttontooltips::buttons())
        if (button.id == id)
            return &button;
    return nullptr;
}
} // namespace

// Builds one level of the widget tree: the direct children of the parent's own skin element. A
// false return undoes nothing, so widgets made before the failure stay children of the parent and
// stay registered.
bool KcGuiEngine::initElements(QObject *parent)
{
    auto *parentWidget = qobject_cast<QWidget *>(parent);
    // The parent has to be both a widget, to own the children, and a skinable, to tell which
    // element's children to build. Either one missing ends the call before anything is created.
    auto *parentSkinable = dynamic_cast<KaSkinable *>(parent);
    if (!parentWidget || !parentSkinable || !skin)
        return false;
    // Collects widgets by z-level for the restacking after the loop; a multimap, because several
    // widgets may share a level.
    QMultiMap<int, QWidget *> levels;
    const QList<KcSkinElement *> children = skin->childElements(parentSkinable->skinElement());
    for (KcSkinElement *child : children) {
        QWidget *widget = createElementWidget(child, parentWidget);
        if (!widget) {
            qCWarning(lcGui) << "KcGuiEngine::initElements: unknown gui element!";
            return false;
        }
        // A skin may give an id to an element of another type than the binding expects. The
        // connect step is skipped then, so it never receives a widget built for a different type.
        // It runs before setSkinElement, so signals sent while the skin is being applied already
        // have their receivers.
        const ElementBinding *binding = elementBinding(child->id);
        if (binding && binding->connect && binding->type == child->type)
            binding->connect(this, widget);
        auto *skinable = dynamic_cast<KaSkinable *>(widget);
        skinable->setSkinElement(child);
        registerWidget(child->id, skinable);
        // Playlists and scroll bars stay out of the level map, so the loop below neither moves
        // them nor places others against them.
        if (child->type != SkinTypePlaylist && child->type != SkinTypeScrollBar)
            levels.insert(child->property(SkinPropertyZLevel).toInt(), widget);
        // The start step comes last because by now the widget has its skin element and can be
        // found by id. Its refusal fails the whole build.
        if (binding && binding->start && !binding->start(this, widget))
            return false;
    }
    // Map keys come out in ascending order, so the lowest z-level is first.
    const QList<int> order = levels.keys();
    // Works from the top pair down, because stackUnder moves the lower widget directly beneath the
    // upper one. Take one widget each at levels 0, 1 and 2, stacked from the bottom as 2, 0, 1:
    // first 1 goes under 2, giving 0, 1, 2, and then 0 goes under 1 and stays there. Starting with
    // the lowest pair would put 1 beneath 2 last and leave 0 on top.
    for (int i = order.size() - 2; i >= 0; --i)
        for (QWidget *lower : levels.values(order.at(i)))
            for (QWidget *upper : levels.values(order.at(i + 1)))
                lower->stackUnder(upper);
    return true;
}

// Picks the widget class by the element's type; the id matters just for buttons, sliders and
// displays. The new widget belongs to the parent. A null result means an unknown type, which
// initElements treats as a failure.
QWidget *KcGuiEngine::createElementWidget(KcSkinElement *element, QWidget *parent)
{
    switch (element->type) {
    case SkinTypeButton:
    case SkinTypeToggledButton:
        return createButton(element, parent);
    case SkinTypeSlider:
        return createSlider(element->id, parent);
    case SkinTypeLabel:
        return new WLabel(parent);
    case SkinTypeLineEdit: {
        auto *edit = new WLineEdit(parent);
        // Forwards to the engine's own signal, which createPlaylist connects to each playlist
        // view, so the field needs no pointer to a view.
        connect(edit, &QLineEdit::textChanged, this, &KcGuiEngine::signalSetPlaylistFilter);
        return edit;
    }
    case SkinTypeStatus:
        return new WStatus(parent);
    case SkinTypeNumberStatus:
        return new WNumberStatus(parent);
    case SkinTypeScrollBar:
        return new WScrollBar(parent);
    case SkinTypeCreepLine:
        return createCreepLine(parent);
    case SkinTypeSpectrum: {
        auto *spectrum = new KcSpectrum(parent);
        KcCoreEngine *core = KcCoreEngine::instance();
        // A direct connection runs setSpectrum in whichever thread emits the signal, not through
        // the event loop of the widget's thread.
        connect(core, &KcCoreEngine::signalSpectrumChanged, spectrum, &KcSpectrum::setSpectrum,
                Qt::DirectConnection);
        // The lambda adds the widget's pointer to its wish, so the core learns which spectrum is
        // asking. With the core as context object, the connection ends when either side is
        // destroyed.
        connect(spectrum, &KcSpectrum::spectrumWantedChanged, core,
                [core, spectrum](bool wanted) { core->setSpectrumWanted(spectrum, wanted); });
        return spectrum;
    }
    case SkinTypeTabWidget:
        return createTabWidget(parent);
    case SkinTypeTimePanel:
        return new WTimePanel(parent);
    case SkinTypeDisplay:
        // A display under any id but the visualization's becomes an equalizer display.
        return element->id == SkinIdDisplayVisualization ? createVisualization(parent)
                                                         : createEqualizerDisplay(parent);
    case SkinTypePlaylist:
        return createPlaylist(parent);
    case SkinTypeActiveLabel:
        return new WActiveLabel(parent);
    case SkinTypeActiveImage:
        return new WActiveImage(parent);
    case SkinTypeStarRating:
        return new WStarRating(parent);
    case SkinTypeListButton:
        return createListButton(parent);
    case SkinTypeTimeStatus:
        return new KcTimeStatus(parent);
    case SkinTypeStaticImage:
        return new KcStaticImage(parent);
    case SkinTypeSwitchButton: {
        auto *button = new KcSwitchButton(parent);
        connect(button, &KcAbstractSwitchButton::clicked, this, &KcGuiEngine::onSwitchButtonClick);
        return button;
    }
    case SkinTypeFloatStatus:
        return new KcFloatStatus(parent);
    case SkinTypeTemplateLabel:
        return new KcTemplateLabel(parent);
    default:
        return nullptr;
    }
}

// Makes a plain or a toggled button. One whose id has no role is still created, just without a
// tooltip and without an entry among the named widgets.
QWidget *KcGuiEngine::createButton(const KcSkinElement *element, QWidget *parent)
{
    const bool toggled = element->type == SkinTypeToggledButton;
    WButton *button = toggled ? new WToggledButton(parent) : new WButton(parent);
    // A plain button takes the tooltip only under a button's id.
    const buttontooltips::Button *role = buttonRole(element->id);
    if (role && (toggled || skinTypeOfId(element->id) == SkinTypeButton)) {
        button->setToolTip(buttontooltips::toolTipForId(element->id));
        nameWidget(role->prefix, button);
    }
    return button;
}

QWidget *KcGuiEngine::createSlider(int id, QWidget *parent)
{
    // The range test relies on the ids of the equalizer sliders being consecutive; an unrelated id
    // placed between them would get a WExtSlider too.
    const bool band = id >= SkinIdSliderEqualizer1 && id <= SkinIdSliderEqualizer18;
    WSlider *slider = band ? new WExtSlider(parent) : new WSlider(parent);
    // Leaving a slider sets the creep line moving again, by way of the engine's signal that
    // createCreepLine connects.
    connect(slider, &WSlider::signalLeave, this, &KcGuiEngine::signalCreepLineResumeMove);
    connect(this, &KcGuiEngine::signalSliderSetSensability, slider, &WSlider::setChangeCoef);
    return slider;
}

void KcGuiEngine::nameWidget(const char *prefix, QWidget *widget)
{
    // The address in the key keeps two buttons with the same prefix apart: prefix "x" and a widget
    // at address 4096 give "x4096". A lookup by role therefore has to match the beginning of the
    // key, not the whole of it.
    namedWidgets.insert(QLatin1String(prefix) + QString::number(reinterpret_cast<quintptr>(widget)), widget);
}

QWidget *KcGuiEngine::createListButton(QWidget *parent)
{
    auto *button = new WListButton(parent);
    KcEqualizerManager *equalizer = KcEqualizerManager::instance();
    connect(button, &KcAbstractSwitchButton::clicked, this, &KcGuiEngine::slotOpenPresets);
    // The link to the equalizer runs both ways: a choice made here becomes the active preset, and
    // a preset changed elsewhere comes back through signalCurrentChanged. The list itself is not
    // filled in here but arrives with presetsListChanged.
    connect(button, &KcAbstractSwitchButton::currentTextChanged, equalizer,
            &KcEqualizerManager::setActivePreset);
    connect(equalizer, &KcEqualizerManager::presetsListChanged, button, &KcAbstractSwitchButton::setData);
    connect(equalizer, &KcEqualizerManager::signalCurrentChanged, button,
            &KcAbstractSwitchButton::setCurrentItem);
    return button;
}

QWidget *KcGuiEngine::createCreepLine(QWidget *parent)
{
    auto *line = new WCreepLine(parent);
    // The line takes its text, quick messages and direction from engine signals, so whoever has
    // something to show emits those and needs no pointer to the line.
    connect(this, &KcGuiEngine::signalSetCrepLineText, line, &WCreepLine::setText);
    connect(this, &KcGuiEngine::signalShowCrepLineInfo, line, &WCreepLine::showQuickInfo);
    connect(this, &KcGuiEngine::signalCreepLineResumeMove, line, &WCreepLine::resumeMove);
    connect(this, &KcGuiEngine::signalCreeplineSetDirection, line, &WCreepLine::setSecondDirection);
    connect(KcCoreEngine::instance(), &KcCoreEngine::signalUpdate, line, &WCreepLine::fullUpdate);
    return line;
}

QWidget *KcGuiEngine::createTabWidget(QWidget *parent)
{
    auto *tabs = new KcTabWidget(parent);
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    connect(this, &KcGuiEngine::signalScrollTabsToLeft, tabs, &KcTabWidget::scrollToLeft);
    connect(this, &KcGuiEngine::signalScrollTabsToRight, tabs, &KcTabWidget::scrollToRight);
    // Tab edits go to the playlist manager, and its change signals come back to redraw the tabs.
    // The qOverload picks the QString version of an overloaded method; a plain member pointer
    // would be ambiguous.
    connect(tabs, &KcTabWidget::newTabRequest, playlists,
            qOverload<QString>(&KcPlaylistManager::createAudioPlaylist));
    connect(tabs, &KcTabWidget::newSpecialTabRequest, playlists,
            qOverload<QString>(&KcPlaylistManager::createFilesystemPlaylist));
    connect(tabs, &KcTabWidget::tabRemoved, playlists, &KcPlaylistManager::removePlaylist);
    connect(tabs, &KcTabWidget::tabRenamed, playlists, &KcPlaylistManager::renamePlaylist);
    connect(tabs, &KcTabWidget::tabSelected, playlists, &KcPlaylistManager::setSelectedPlaylist);
    connect(playlists, &KcPlaylistManager::playlistsChanged, tabs, &KcTabWidget::setData);
    connect(playlists, &KcPlaylistManager::activePlaylistChanged, tabs, &KcTabWidget::setActiveTab);
    connect(playlists, &KcPlaylistManager::selectedPlaylistChanged, tabs, &KcTabWidget::setSelectedTab);
    // The active and the selected tab can also be set through the engine, besides the manager's
    // own signals above.
    connect(this, &KcGuiEngine::signalSetActivePlaylistToTabWidget, tabs, &KcTabWidget::setActiveTab);
    connect(this, &KcGuiEngine::signalSetSelectedPlaylistToTabWidget, tabs, &KcTabWidget::setSelectedTab);
    // The signals report later changes only, so the present state is copied once by hand. The tabs
    // come first, since a selected or active mark needs a tab to sit on.
    tabs->setData(playlists->playlists());
    tabs->setSelectedTab(playlists->selectedPlaylist());
    tabs->setActiveTab(playlists->activePlaylist());
    tabs->setMenuSkin(contextMenuElement);
    return tabs;
}

QWidget *KcGuiEngine::createVisualization(QWidget *parent)
{
    auto *display = new WVisualization(parent);
    applyMenuSkin(display->menu(), contextMenuElement);
    // The list is handed over once, at creation; nothing connected here refreshes it.
    display->setVisualizationList(KcPluginManager::instance()->visualizations());
    connect(display, &WVisualization::visualizationSelected, this, &KcGuiEngine::onSelectVisualization);
    return display;
}

QWidget *KcGuiEngine::createEqualizerDisplay(QWidget *parent)
{
    auto *display = new WEqualizerDisplay(parent);
    // The band count and value range are set before the engine's values are loaded, so these meet
    // a display that is already configured.
    display->setBandCount(18);
    display->setMinimum(-100);
    display->setMaximum(100);
    // Without a sound engine the display keeps its initial values.
    if (KaSoundEnginePlugin *engine = KcPluginManager::instance()->soundEngine()) {
        const QList<int> bands = engine->equalizer();
        // The bound covers an engine with a different number of bands: 10 values fill bands 0 to 9
        // and leave the rest untouched, while of 24 values the first 18 are used.
        for (int i = 0; i < qMin(18, int(bands.size())); ++i)
            display->slotSetValue(i, bands.at(i));
    }
    KcCoreEngine *core = KcCoreEngine::instance();
    // Connected after the values were loaded, so filling the display does not come back to
    // slotEqPeakChanged as if the user had moved a band.
    connect(display, &WEqualizerDisplay::signalValueChanged, this, &KcGuiEngine::slotEqPeakChanged);
    connect(display, &WEqualizerDisplay::signalMouseMoved, this, &KcGuiEngine::slotEqPeakMouseMoved);
    connect(display, &WEqualizerDisplay::signalLinePositionChanged, this,
            &KcGuiEngine::onDisplayPreampChanged);
    // The opposite direction: values, track time, play state and title set elsewhere reach the
    // display through engine signals, while the position comes straight from the core.
    connect(this, &KcGuiEngine::signalSetEqDisplayValue, display, &WEqualizerDisplay::slotSetValue);
    connect(core, &KcCoreEngine::signalProgressChanged, display, &WEqualizerDisplay::setTrackPosition);
    connect(this, &KcGuiEngine::signalSetTrackTime, display, &WEqualizerDisplay::setTrackLength);
    connect(this, &KcGuiEngine::signalPlaybackPlay, display, &WEqualizerDisplay::changeStateToPlayed);
    connect(this, &KcGuiEngine::signalPlaybackPause, display, &WEqualizerDisplay::changeStateToPaused);
    connect(this, &KcGuiEngine::signalSetTitleInfo, display, &WEqualizerDisplay::setTrackName);
    connect(this, &KcGuiEngine::signalSetEqualizerDisplayPreamp, display,
            &WEqualizerDisplay::setLinePosition);
    return display;
}

QWidget *KcGuiEngine::createPlaylist(QWidget *parent)
{
    auto *view = new KcPlaylistWidget(parent);
    view->setMenuSkin(contextMenuElement);
    KcCoreEngine *core = KcCoreEngine::instance();
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    // Commands from the rest of the interface reach the view as engine signals. Each playlist view
    // created is connected, so one emission reaches them all.
    connect(this, &KcGuiEngine::signalRemoveSelectedTracks, view, &KcPlaylistWidget::slotRemoveSelected);
    connect(this, &KcGuiEngine::signalSetPlaylistFilter, view, &KcPlaylistWidget::slotSetFilter);
    connect(this, &KcGuiEngine::signalMoveToCurrentTrack, view, &KcPlaylistWidget::slotMoveToCurrentTrack);
    connect(this, &KcGuiEngine::signalSelectTracks, view, &KcPlaylistWidget::slotSelectTracks);
    connect(this, &KcGuiEngine::signalSortPlaylist, view, &KcPlaylistWidget::onSetSortRole);
    connect(view, &KcPlaylistWidget::currentTrackChanged, core, &KcCoreEngine::slotPlayTrack);
    connect(view, &KcPlaylistWidget::signalAddFiles, core,
            qOverload<QStringList, bool>(&KcCoreEngine::slotAddFiles));
    connect(view, &KcPlaylistWidget::signalAddDirs, core,
            qOverload<QStringList, bool, bool>(&KcCoreEngine::slotAddDirs));
    connect(view, &KcPlaylistWidget::signalMissingDropped, core, &KcCoreEngine::slotTellMissing);
    // Going to the next or previous playlist is passed on as a request to scroll the tabs right or
    // left, which createTabWidget connects to the tab widget.
    connect(view, &KcPlaylistWidget::signalNextPlaylist, this, &KcGuiEngine::signalScrollTabsToRight);
    connect(view, &KcPlaylistWidget::signalPreviousPlaylist, this, &KcGuiEngine::signalScrollTabsToLeft);
    connect(view, &KcPlaylistWidget::signalShowTrackInfo, this, &KcGuiEngine::onShowTrackInfo);
    connect(view, &KcPlaylistWidget::signalStopPlaying, core, &KcCoreEngine::slotStop);
    connect(view, &KcPlaylistWidget::signalPlaylistItemUpdated, playlists,
            qOverload<QSharedPointer<sdk::playlist::KiPlaylistItem>>(&KcPlaylistManager::savePlaylistItem));
    connect(this, &KcGuiEngine::signalPlaylistSetSecondLineAlpha, view,
            &KcPlaylistWidget::setSecondLineAlpha);
    connect(playlists, &KcPlaylistManager::progress, view, &KcPlaylistWidget::tracksProgress);
    return view;
}

// Joins the main playlist to its scroll bar once both are registered. The skin may place them in
// either order or omit one, so this is a separate step; if either is missing or of another class,
// nothing changes.
void KcGuiEngine::attachPlaylistScrollBar()
{
    auto *view = dynamic_cast<KcPlaylistWidget *>(skinWidget(SkinIdPlaylistMain));
    auto *bar = dynamic_cast<WScrollBar *>(skinWidget(SkinIdScrollPlaylist));
    if (view && bar)
        view->setVerticalScrollBar(bar);
}

void KcGuiEngine::prepareSwitchButtons()
{
    // One id can have several widgets, so all those under both switch button ids are gathered. A
    // widget of another class is logged and passed over, and the remaining buttons are still
    // prepared.
    for (KaSkinable *widget : widgetsById.values(SkinIdSwitchButtonUniversal) +
                                  widgetsById.values(SkinIdSwitchButtonVisualization)) {
        if (auto *button = dynamic_cast<KcSwitchButton *>(widget))
            button->setDataFromPosibleKeys();
        else
            qCWarning(lcGui) << "KcGuiEngine::prepareSwitchButtons: typecast error!";
    }
}
