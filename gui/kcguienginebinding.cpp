#include "gui/kcguiengine.h"

#include "gui/buttontooltips.h"

#include "core/kccoreengine.h"
#include "core/kcequalizermanager.h"
#include "core/kcplayersettings.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinelement.h"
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

#include <QDebug>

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

QString widgetKey(const char *prefix, const QWidget *widget)
{
    return QLatin1String(prefix) + QString::number(reinterpret_cast<quintptr>(widget));
}
} // namespace

bool KcGuiEngine::initElements(QObject *parent)
{
    auto *parentWidget = qobject_cast<QWidget *>(parent);
    auto *parentSkinable = dynamic_cast<KaSkinable *>(parent);
    if (!parentWidget || !parentSkinable || !skin)
        return false;
    QMultiMap<int, QWidget *> levels;
    const QList<KcSkinElement *> children = skin->childElements(parentSkinable->skinElement());
    for (KcSkinElement *child : children) {
        QWidget *widget = createElementWidget(child, parentWidget);
        if (!widget) {
            qDebug() << "KcGuiEngine::initElements: unknown gui element!";
            return false;
        }
        auto *skinable = dynamic_cast<KaSkinable *>(widget);
        skinable->setSkinElement(child);
        registerWidget(child->id, skinable);
        if (child->type != SkinTypePlaylist && child->type != SkinTypeScrollBar)
            levels.insert(child->property(SkinPropertyZLevel).toInt(), widget);
        if (!initElementValues(child->id, widget))
            return false;
    }
    const QList<int> order = levels.keys();
    for (int i = order.size() - 2; i >= 0; --i)
        for (QWidget *lower : levels.values(order.at(i)))
            for (QWidget *upper : levels.values(order.at(i + 1)))
                lower->stackUnder(upper);
    return true;
}

QWidget *KcGuiEngine::createElementWidget(KcSkinElement *element, QWidget *parent)
{
    switch (element->type) {
    case SkinTypeButton:
        return createButton(element->id, parent);
    case SkinTypeToggledButton:
        return createToggledButton(element->id, parent);
    case SkinTypeSlider:
        return createSlider(element->id, parent);
    case SkinTypeLabel:
        return createLabel(element->id, parent);
    case SkinTypeLineEdit: {
        auto *edit = new WLineEdit(parent);
        connect(edit, &QLineEdit::textChanged, this, &KcGuiEngine::signalSetPlaylistFilter);
        return edit;
    }
    case SkinTypeStatus: {
        auto *status = new WStatus(parent);
        if (element->id == 8001)
            connect(this, &KcGuiEngine::signalSetPlaybackStatus, status, &WStatus::replaceElement);
        return status;
    }
    case SkinTypeNumberStatus: {
        auto *status = new WNumberStatus(parent);
        if (element->id == 9001)
            connect(this, &KcGuiEngine::signalSetFrequency, status, &WNumberStatus::slotSetNumber);
        else if (element->id == 9002)
            connect(this, &KcGuiEngine::signalSetBitrate, status, &WNumberStatus::slotSetNumber);
        return status;
    }
    case SkinTypeScrollBar:
        return new WScrollBar(parent);
    case SkinTypeCreepLine:
        return createCreepLine(parent);
    case SkinTypeSpectrum: {
        auto *spectrum = new KcSpectrum(parent);
        KcCoreEngine *core = KcCoreEngine::instance();
        connect(core, &KcCoreEngine::signalSpectrumChanged, spectrum, &KcSpectrum::setSpectrum,
                Qt::DirectConnection);
        connect(spectrum, &KcSpectrum::spectrumWantedChanged, core,
                [core, spectrum](bool wanted) { core->setSpectrumWanted(spectrum, wanted); });
        return spectrum;
    }
    case SkinTypeTabWidget:
        return createTabWidget(parent);
    case SkinTypeTimePanel:
        return createTimePanel(element->id, parent);
    case SkinTypeDisplay:
        return element->id == 15001 ? createVisualization(parent) : createEqualizerDisplay(parent);
    case SkinTypePlaylist:
        return createPlaylist(parent);
    case SkinTypeActiveLabel: {
        auto *label = new WActiveLabel(parent);
        if (element->id == 17002)
            connect(this, &KcGuiEngine::signalSetLinkToFileInfo, label, &WLabel::setText);
        return label;
    }
    case SkinTypeActiveImage: {
        auto *image = new WActiveImage(parent);
        if (element->id == 18001)
            connect(this, &KcGuiEngine::signalSetCoverInfo, image, &WActiveImage::slotSetImage);
        return image;
    }
    case SkinTypeStarRating: {
        auto *rating = new WStarRating(parent);
        if (element->id == 19001) {
            connect(this, &KcGuiEngine::signalSetRatingInfo, rating, &WStarRating::slotSetRating);
            connect(rating, &WStarRating::ratingChanged, this, &KcGuiEngine::onChangeCurrentTrackRating);
        }
        return rating;
    }
    case SkinTypeListButton:
        return createListButton(parent);
    case SkinTypeTimeStatus: {
        auto *status = new KcTimeStatus(parent);
        // The track's full length (the quick-info window's).
        if (element->id == 22001)
            connect(this, &KcGuiEngine::signalSetTrackTime, status, &KcTimeStatus::slotSetCurrentTime);
        return status;
    }
    case SkinTypeStaticImage:
        return new KcStaticImage(parent);
    case SkinTypeSwitchButton: {
        auto *button = new KcSwitchButton(parent);
        connect(button, &KcAbstractSwitchButton::clicked, this, &KcGuiEngine::onSwitchButtonClick);
        return button;
    }
    case SkinTypeFloatStatus: {
        auto *status = new KcFloatStatus(parent);
        if (element->id == 25001)
            connect(this, &KcGuiEngine::signalSetFileSize, status,
                    qOverload<float>(&KcFloatStatus::setValue));
        return status;
    }
    case SkinTypeTemplateLabel:
        return new KcTemplateLabel(parent);
    default:
        return nullptr;
    }
}

QWidget *KcGuiEngine::createButton(int id, QWidget *parent)
{
    auto *button = new WButton(parent);
    const buttontooltips::Button *role = buttonRole(id);
    if (role && id < 4000) {
        button->setToolTip(buttontooltips::toolTipForId(id));
        namedWidgets.insert(widgetKey(role->prefix, button), button);
    }
    KcCoreEngine *core = KcCoreEngine::instance();
    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    switch (id) {
    case 3001:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::slotBtnCloseClicked);
        break;
    case 3002:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::slotBtnMinimizeClicked);
        connect(button, &WAbstracrButton::signalRightClicked, this,
                &KcGuiEngine::slotBtnMinimizeRightClicked);
        break;
    case 3004:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onButtonPlayTrack);
        break;
    case 3005:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onButtonPauseTrack);
        break;
    case 3006:
        connect(button, &QAbstractButton::clicked, core, &KcCoreEngine::slotStop);
        break;
    case 3007:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onButtonPlayPreviousTrack);
        connect(playlists, &KcPlaylistManager::signalPreviousToolTipChanged, button,
                &WAbstracrButton::setToolTip);
        break;
    case 3008:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onButtonPlayNextTrack);
        connect(playlists, &KcPlaylistManager::signalNextToolTipChanged, button,
                &WAbstracrButton::setToolTip);
        break;
    case 3009:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::slotPlaylistVisibleChanged);
        break;
    case 3010:
        button->setVisible(false);
        break;
    case 3011:
        button->setMenu(quickFilterMenu);
        break;
    case 3012:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::slotOpenFiles);
        break;
    case 3013:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onPrevPlaylistButtonClicked);
        break;
    case 3015:
        connect(button, &QAbstractButton::clicked, core, &KcCoreEngine::slotCopyFileToClipboard);
        connect(this, &KcGuiEngine::signalSetCopyEnabled, button, &QWidget::setEnabled);
        button->setEnabled(false);
        break;
    case 3016:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onNextPlaylistButtonClicked);
        break;
    case 3018:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::slotBtnEqualizerClicked);
        break;
    case 3019:
        button->setMenu(equalizerMenu);
        break;
    case 3021:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onShowPlayerMenu);
        break;
    case 3022:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::slotPlayerSettings,
                Qt::QueuedConnection);
        break;
    case 3023:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onShowCurrentTrackInfo);
        connect(this, &KcGuiEngine::signalSetShowInfoEnabled, button, &QWidget::setEnabled);
        button->setEnabled(false);
        break;
    case 3024:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onRemoveCurrentTrackFromFileSystem);
        connect(this, &KcGuiEngine::signalSetRemoveFileEnabled, button, &QWidget::setEnabled);
        button->setEnabled(false);
        break;
    case 3025:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onRemoveCurrentTrackFromPlaylist);
        connect(this, &KcGuiEngine::signalSetRemoveTrackEnabled, button, &QWidget::setEnabled);
        button->setEnabled(false);
        break;
    case 3027:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::signalScrollTabsToLeft);
        break;
    case 3028:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::signalScrollTabsToRight);
        break;
    case 3029:
        button->setMenu(addMenu);
        break;
    case 3030:
        button->setMenu(removeMenu);
        break;
    case 3031:
        button->setMenu(miscMenu);
        break;
    case 3032:
        button->setMenu(sortMenu);
        break;
    case 3033:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onShowPlaylistSettings);
        break;
    case 3034:
        connect(button, &QAbstractButton::clicked, this, &KcGuiEngine::onShowEqualizerSettings);
        break;
    case 3035:
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (playerWindow)
                playerWindow->show();
        });
        break;
    case 4006:
        button->setEnabled(false);
        break;
    default:
        break;
    }
    return button;
}

QWidget *KcGuiEngine::createToggledButton(int id, QWidget *parent)
{
    auto *button = new WToggledButton(parent);
    if (const buttontooltips::Button *role = buttonRole(id)) {
        button->setToolTip(buttontooltips::toolTipForId(id));
        namedWidgets.insert(widgetKey(role->prefix, button), button);
    }
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    KaSoundEnginePlugin *engine = KcPluginManager::instance()->soundEngine();
    switch (id) {
    case 4005:
        button->setEnabled(false);
        connect(this, &KcGuiEngine::signalSetCaptureEnabled, button, &QWidget::setEnabled);
        connect(this, &KcGuiEngine::signalSetCaptureButtonState, button, &QAbstractButton::setChecked);
        connect(button, &QAbstractButton::toggled, this, &KcGuiEngine::onChangeRecordState);
        break;
    case 4007:
        button->setChecked(settings->repeat());
        connect(button, &QAbstractButton::toggled, this, &KcGuiEngine::onChangeRepeat);
        connect(this, &KcGuiEngine::signalSetRepeatButtonState, button, &QAbstractButton::setChecked);
        break;
    case 4008:
        button->setChecked(settings->shuffle());
        connect(button, &QAbstractButton::toggled, this, &KcGuiEngine::onChangeShuffle);
        connect(this, &KcGuiEngine::signalSetShuffleButtonState, button, &QAbstractButton::setChecked);
        break;
    case 4009:
        button->setChecked(engine && engine->isMuted());
        connect(this, &KcGuiEngine::signalMute, button, &QAbstractButton::setChecked);
        connect(button, &QAbstractButton::toggled, this, &KcGuiEngine::onMute);
        break;
    case 4011:
        button->setChecked(engine && engine->isEqualizerEnabled());
        connect(button, &QAbstractButton::toggled, this, &KcGuiEngine::onChangeEqualizerEnabled);
        connect(this, &KcGuiEngine::signalEqualizerEnabled, button, &QAbstractButton::setChecked);
        break;
    case 4012:
        connect(button, &QAbstractButton::toggled, this, &KcGuiEngine::slotBtnStayOnTopToggled);
        break;
    case 4013:
        button->setEnabled(false);
        break;
    default:
        break;
    }
    return button;
}

QWidget *KcGuiEngine::createSlider(int id, QWidget *parent)
{
    const bool band = id >= 5011 && id <= 5028;
    WSlider *slider = band ? new WExtSlider(parent) : new WSlider(parent);
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    const auto movedTo = [this, slider](void (KcGuiEngine::*slot)(int)) {
        connect(slider, &WSlider::signalSliderMoved, this, slot);
        connect(slider, &WSlider::signalSliderWheeled, this, slot);
    };
    switch (id) {
    case 5001:
        slider->setMaximum(100);
        slider->setValue(settings->volume());
        movedTo(&KcGuiEngine::slotVolumeChanged);
        connect(this, &KcGuiEngine::signalVolumeUp, slider, &WSlider::slotIncValue);
        connect(this, &KcGuiEngine::signalVolumeDown, slider, &WSlider::slotDecValue);
        connect(this, &KcGuiEngine::signalVolumeChanged, slider, &WSlider::setValue);
        break;
    case 5002:
        connect(this, &KcGuiEngine::signalSetMaxProgress, slider, &WSlider::setMaximum);
        connect(KcCoreEngine::instance(), &KcCoreEngine::signalProgressChanged, slider, &WSlider::setValue);
        connect(slider, &WSlider::signalSliderReleased, this, &KcGuiEngine::slotFinishPreviewPosition);
        connect(slider, &WSlider::signalSliderMoved, this, &KcGuiEngine::slotPreviewPosition);
        connect(slider, &WSlider::signalSliderWheeled, this, &KcGuiEngine::slotFinishPreviewPosition);
        break;
    case 5003:
        slider->setMinimum(-100);
        slider->setMaximum(100);
        slider->setValue(settings->balance());
        slider->setSnap(0, 5);
        movedTo(&KcGuiEngine::slotBalanceChanged);
        connect(this, &KcGuiEngine::signalBalanceChanged, slider, &WSlider::setValue);
        break;
    case 5004:
        slider->setMinimum(50);
        slider->setMaximum(150);
        slider->setValue(100);
        slider->setSnap(100, 5);
        movedTo(&KcGuiEngine::slotEqSpeedChanged);
        break;
    case 5005:
        slider->setMinimum(60);
        slider->setMaximum(150);
        slider->setValue(100);
        slider->setSnap(100, 5);
        movedTo(&KcGuiEngine::slotEqTempoChanged);
        break;
    case 5006:
        slider->setMinimum(-100);
        slider->setMaximum(100);
        slider->setValue(0);
        slider->setSnap(0, 1);
        movedTo(&KcGuiEngine::slotEqPitchChanged);
        break;
    case 5007:
    case 5008:
    case 5009:
        slider->setMaximum(100);
        movedTo(id == 5007   ? &KcGuiEngine::slotEqFlangerChanged
                : id == 5008 ? &KcGuiEngine::slotEqEchoChanged
                             : &KcGuiEngine::slotEqReverbChanged);
        break;
    case 5010:
        slider->setMinimum(-100);
        slider->setMaximum(100);
        slider->setValue(0);
        slider->setSnap(0, 5);
        movedTo(&KcGuiEngine::slotEqPreampChanged);
        connect(slider, &WSlider::signalMouseMoved, this, &KcGuiEngine::slotEqPreampMouseMoved);
        connect(this, &KcGuiEngine::signalSetPreampSliderValue, slider, &WSlider::setValue);
        break;
    default:
        if (band) {
            auto *bandSlider = static_cast<WExtSlider *>(slider);
            bandSlider->setMinimum(-100);
            bandSlider->setMaximum(100);
            bandSlider->setBandIndex(equalizerSliderToIndex(id));
            bandSlider->setSnap(0, 6);
            movedTo(&KcGuiEngine::slotEqSliderMoved);
            connect(bandSlider, &WSlider::signalMouseMoved, this, &KcGuiEngine::slotEqSliderMouseMoved);
            connect(this, &KcGuiEngine::signalEqPeakChanged, bandSlider, &WExtSlider::slotSetValueById);
        }
        break;
    }
    connect(slider, &WSlider::signalLeave, this, &KcGuiEngine::signalCreepLineResumeMove);
    connect(this, &KcGuiEngine::signalSliderSetSensability, slider, &WSlider::setChangeCoef);
    return slider;
}

QWidget *KcGuiEngine::createListButton(QWidget *parent)
{
    auto *button = new WListButton(parent);
    KcEqualizerManager *equalizer = KcEqualizerManager::instance();
    connect(button, &KcAbstractSwitchButton::clicked, this, &KcGuiEngine::slotOpenPresets);
    connect(button, &KcAbstractSwitchButton::currentTextChanged, equalizer,
            &KcEqualizerManager::setActivePreset);
    connect(equalizer, &KcEqualizerManager::presetsListChanged, button, &KcAbstractSwitchButton::setData);
    connect(equalizer, &KcEqualizerManager::signalCurrentChanged, button,
            &KcAbstractSwitchButton::setCurrentItem);
    return button;
}

QWidget *KcGuiEngine::createLabel(int id, QWidget *parent)
{
    auto *label = new WLabel(parent);
    const QMap<int, void (KcGuiEngine::*)(QString)> sources = {
        {6004, &KcGuiEngine::signalSetTitleInfo},  {6005, &KcGuiEngine::signalSetAlbumInfo},
        {6006, &KcGuiEngine::signalSetArtistInfo}, {6007, &KcGuiEngine::signalSetYearInfo},
        {6008, &KcGuiEngine::signalSetTrackInfo},  {6009, &KcGuiEngine::signalSetTrackTimeInfo},
    };
    if (const auto source = sources.value(id))
        connect(this, source, label, &WLabel::setText);
    return label;
}

QWidget *KcGuiEngine::createCreepLine(QWidget *parent)
{
    auto *line = new WCreepLine(parent);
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
    connect(this, &KcGuiEngine::signalSetActivePlaylistToTabWidget, tabs, &KcTabWidget::setActiveTab);
    connect(this, &KcGuiEngine::signalSetSelectedPlaylistToTabWidget, tabs, &KcTabWidget::setSelectedTab);
    tabs->setData(playlists->playlists());
    tabs->setSelectedTab(playlists->selectedPlaylist());
    tabs->setActiveTab(playlists->activePlaylist());
    tabs->setMenuSkin(contextMenuElement);
    return tabs;
}

QWidget *KcGuiEngine::createTimePanel(int id, QWidget *parent)
{
    auto *panel = new WTimePanel(parent);
    if (id == 14001) {
        connect(panel, &WTimePanel::signalClicked, panel, &WTimePanel::slotChangeTimerMode);
        connect(this, &KcGuiEngine::signalSetTrackTime, panel, &WTimePanel::slotSetEndTime);
        connect(KcCoreEngine::instance(), &KcCoreEngine::signalProgressChanged, panel,
                qOverload<int>(&WTimePanel::slotSetCurrentTime));
    }
    return panel;
}

QWidget *KcGuiEngine::createVisualization(QWidget *parent)
{
    auto *display = new WVisualization(parent);
    applyMenuSkin(display->menu(), contextMenuElement);
    display->setVisualizationList(KcPluginManager::instance()->visualizations());
    connect(display, &WVisualization::visualizationSelected, this, &KcGuiEngine::onSelectVisualization);
    return display;
}

QWidget *KcGuiEngine::createEqualizerDisplay(QWidget *parent)
{
    auto *display = new WEqualizerDisplay(parent);
    display->setBandCount(18);
    display->setMinimum(-100);
    display->setMaximum(100);
    if (KaSoundEnginePlugin *engine = KcPluginManager::instance()->soundEngine()) {
        const QList<int> bands = engine->equalizer();
        for (int i = 0; i < qMin(18, int(bands.size())); ++i)
            display->slotSetValue(i, bands.at(i));
    }
    KcCoreEngine *core = KcCoreEngine::instance();
    connect(display, &WEqualizerDisplay::signalValueChanged, this, &KcGuiEngine::slotEqPeakChanged);
    connect(display, &WEqualizerDisplay::signalMouseMoved, this, &KcGuiEngine::slotEqPeakMouseMoved);
    connect(display, &WEqualizerDisplay::signalLinePositionChanged, this,
            &KcGuiEngine::onDisplayPreampChanged);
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

bool KcGuiEngine::initElementValues(int id, QWidget *widget)
{
    switch (id) {
    case 6001:
    case 6002:
    case 6003: {
        auto *label = qobject_cast<WLabel *>(widget);
        if (!label) {
            qDebug() << QStringLiteral("KcGuiEngine::initElements: typecast error %1!").arg(9 - (id - 6001));
            break;
        }
        const auto source = id == 6001   ? &KcGuiEngine::signalSetTracksTime
                            : id == 6002 ? &KcGuiEngine::signalSetTracksSize
                                         : &KcGuiEngine::signalSetTracksCount;
        connect(this, source, label, &WLabel::setText);
        break;
    }
    case 7001: {
        auto *edit = qobject_cast<WLineEdit *>(widget);
        if (!edit) {
            qDebug() << "KcSkinEditor::initElements: typecast error 10!";
            return false;
        }
        edit->setHintText(tr("Filter"));
        namedWidgets.insert(widgetKey("lineEditSearch_", edit), edit);
        break;
    }
    case 8001:
        if (auto *status = qobject_cast<WStatus *>(widget))
            status->appendElement(0);
        else
            qDebug() << "KcGuiEngine::initElements: typecast error 1!";
        break;
    case 9001:
    case 9002:
        if (auto *status = qobject_cast<WNumberStatus *>(widget))
            status->slotSetNumber(0);
        else
            qDebug() << "KcGuiEngine::initElements: typecast error 3!";
        break;
    case 11001:
        if (auto *line = qobject_cast<WCreepLine *>(widget)) {
            line->setText(QStringLiteral(".:: K : e : s : t : r : e : l : l : a ::."));
            line->startMove();
        } else {
            qDebug() << "KcGuiEngine::initElements: typecast error 4!";
        }
        break;
    case 14001:
    case 14002:
        if (auto *panel = qobject_cast<WTimePanel *>(widget)) {
            if (id == 14002)
                panel->setMode(1);
            panel->slotSetCurrentTime(QTime(0, 0, 0, 0));
        } else {
            qDebug() << "KcGuiEngine::initElements: typecast error 5!";
        }
        break;
    case 20001:
        if (auto *button = qobject_cast<WListButton *>(widget))
            button->setRestrictToKeys(true);
        break;
    case 22001:
        if (auto *status = qobject_cast<KcTimeStatus *>(widget))
            status->slotSetCurrentTime(QTime(0, 0, 0, 0));
        else
            qDebug() << "KcGuiEngine::initElements: typecast error 6!";
        break;
    case 24002: {
        auto *button = qobject_cast<KcSwitchButton *>(widget);
        if (!button) {
            qDebug() << "KcSkinEditor::initElements: typecast error 10!";
            return false;
        }
        button->setEnabled(!KcPluginManager::instance()->visualizations().isEmpty());
        break;
    }
    case 25001:
        if (auto *status = qobject_cast<KcFloatStatus *>(widget))
            status->setValue(QStringLiteral("0"));
        else
            qDebug() << "KcGuiEngine::initElements: typecast error 2!";
        break;
    default:
        break;
    }
    return true;
}

void KcGuiEngine::attachPlaylistScrollBar()
{
    auto *view = dynamic_cast<KcPlaylistWidget *>(skinWidget(16001));
    auto *bar = dynamic_cast<WScrollBar *>(skinWidget(10001));
    if (view && bar)
        view->setVerticalScrollBar(bar);
}

void KcGuiEngine::prepareSwitchButtons()
{
    for (KaSkinable *widget : widgetsById.values(24001) + widgetsById.values(24002)) {
        if (auto *button = dynamic_cast<KcSwitchButton *>(widget))
            button->setDataFromPosibleKeys();
        else
            qDebug() << "KcSkinEditor::initSkin: typecast error!";
    }
}
