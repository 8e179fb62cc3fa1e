/*
 * Maps skin element ids to the wiring their widgets need: a connect step that joins signals and
 * slots, and a start step that sets first values. Three functions build the rows for buttons,
 * controls and displays; elementBinding() merges them into one hash on its first call and hands
 * out pointers into it. The rows hold no engine and no widget: both are passed in when a step
 * runs, so one table serves however many widgets are built. Widget actions go to the engine or the
 * core engine, and state comes back from these two and from the playlist manager.
 */
#include "gui/kcguiengine.h"

#include "core/kccoreengine.h"
#include "core/kcplayersettings.h"
#include "gui/kcguilog.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "widgets/kcfloatstatus.h"
#include "widgets/kcmenu.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcswitchbutton.h"
#include "widgets/kctimestatus.h"
#include "widgets/wactiveimage.h"
#include "widgets/wactivelabel.h"
#include "widgets/wbutton.h"
#include "widgets/wcreepline.h"
#include "widgets/wextslider.h"
#include "widgets/wlabel.h"
#include "widgets/wlineedit.h"
#include "widgets/wlistbutton.h"
#include "widgets/wnumberstatus.h"
#include "widgets/wstarrating.h"
#include "widgets/wstatus.h"
#include "widgets/wtimepanel.h"
#include "widgets/wtoggledbutton.h"

#include <QHash>

using playlist::KcPlaylistManager;

namespace
{
using Binding = KcGuiEngine::ElementBinding;

// A connect step that sees the widget as the class its type makes.
template <typename Widget, typename Step> Binding::Connect typed(Step step)
{
    // The cast is not checked at run time, so Widget must be the class, or a base class, of what a
    // skin builds for the row's type. A mismatch between the two still compiles.
    return [step](KcGuiEngine *engine, QWidget *widget) { step(engine, static_cast<Widget *>(widget)); };
}

// A row that only connects the widget.
template <typename Widget, typename Step>
Binding connected(KeSkinElementId id, KeSkinElementType type, Step step)
{
    return {id, type, typed<Widget>(step), nullptr};
}

// A row that only gives the widget its start values.
Binding started(KeSkinElementId id, Binding::Start start)
{
    // Type 0 and the null connect step mean that the row promises nothing about the widget's
    // class. The start step gets a plain QWidget and has to test the class itself with
    // qobject_cast.
    return {id, 0, nullptr, std::move(start)};
}

// A row with both steps.
template <typename Widget, typename Step>
Binding connectedAndStarted(KeSkinElementId id, KeSkinElementType type, Step step, Binding::Start start)
{
    // Only step is wrapped for the class; start still receives a plain QWidget, even though the
    // row names a type.
    return {id, type, typed<Widget>(step), std::move(start)};
}
} // namespace

// Finds the row for a skin element id; null means that the id has no row. The pointer leads into
// the static hash, which is never changed after it is built, so it stays valid for later use and
// must not be deleted by the caller.
const KcGuiEngine::ElementBinding *KcGuiEngine::elementBinding(int id)
{
    // The lambda runs once, on the first call; a second thread arriving meanwhile waits until the
    // table is complete.
    static const QHash<int, ElementBinding> table = [] {
        QHash<int, ElementBinding> rows;
        // insert() replaces a row that has the same id, so if two lists named one id the later
        // list would win: displays over controls, and controls over buttons.
        for (const ElementBinding &row : buttonBindings() + controlBindings() + displayBindings())
            rows.insert(row.id, row);
        return rows;
    }();
    const auto found = table.constFind(id);
    return found == table.cend() ? nullptr : &found.value();
}

// Builds the rows for the push buttons. The lambdas cover the recurring kinds of row, and buttons
// with wiring of their own are written out with connected(). They capture pointers to members
// instead of an engine, so building a row needs no engine instance.
QList<KcGuiEngine::ElementBinding> KcGuiEngine::buttonBindings()
{
    using E = KcGuiEngine;
    using B = QAbstractButton;
    // slot may also be a signal of the engine: for the two tab buttons the click is simply passed
    // on as signalScrollTabsToLeft or signalScrollTabsToRight. The bool that clicked() carries is
    // dropped, because slot takes no argument.
    const auto clicks = [](KeSkinElementId id, void (KcGuiEngine::*slot)()) {
        return connected<WButton>(id, SkinTypeButton, [slot](E *engine, WButton *button) {
            connect(button, &B::clicked, engine, slot);
        });
    };
    // A button that stays disabled until the engine enables it.
    const auto enabledBy = [](KeSkinElementId id, void (KcGuiEngine::*slot)(),
                              void (KcGuiEngine::*enable)(bool)) {
        return connected<WButton>(id, SkinTypeButton, [slot, enable](E *engine, WButton *button) {
            connect(button, &B::clicked, engine, slot);
            // From here on the engine drives the button: true enables it and false disables it
            // again. A signal emitted before this connection exists is not repeated, so the button
            // then waits for the next one.
            connect(engine, enable, button, &QWidget::setEnabled);
            button->setEnabled(false);
        });
    };
    // The menu member is read when the connect step runs, not when the row is built. createMenus()
    // therefore has to run before the widget is connected, or the button is given whatever the
    // member held before.
    const auto opensMenu = [](KeSkinElementId id, KcMenu *KcGuiEngine::*menu) {
        return connected<WButton>(id, SkinTypeButton,
                                  [menu](E *engine, WButton *button) { button->setMenu(engine->*menu); });
    };
    // Connects nothing, and no row in this table enables the button again.
    const auto disabled = [](KeSkinElementId id, KeSkinElementType type) {
        return connected<WButton>(id, type, [](E *, WButton *button) { button->setEnabled(false); });
    };
    return {
        clicks(SkinIdButtonClose, &E::slotBtnCloseClicked),
        connected<WButton>(SkinIdButtonMinimize, SkinTypeButton,
                           [](E *engine, WButton *button) {
                               connect(button, &B::clicked, engine, &E::slotBtnMinimizeClicked);
                               // The right click needs the button class's own signal, since
                               // QAbstractButton::clicked does not tell which mouse button was
                               // used.
                               connect(button, &WAbstracrButton::signalRightClicked, engine,
                                       &E::slotBtnMinimizeRightClicked);
                           }),
        clicks(SkinIdButtonPlay, &E::onButtonPlayTrack),
        clicks(SkinIdButtonPause, &E::onButtonPauseTrack),
        connected<WButton>(SkinIdButtonStop, SkinTypeButton,
                           [](E *, WButton *button) {
                               // The click bypasses the GUI engine and reaches the same core slot
                               // as the Stop hot key in registerHotkeys().
                               connect(button, &B::clicked, KcCoreEngine::instance(),
                                       &KcCoreEngine::slotStop);
                           }),
        connected<WButton>(SkinIdButtonPrevTrack, SkinTypeButton,
                           [](E *engine, WButton *button) {
                               connect(button, &B::clicked, engine, &E::onButtonPlayPreviousTrack);
                               // The playlist manager pushes the text whenever it changes; until
                               // its first signal the button keeps the tool tip it already has.
                               connect(KcPlaylistManager::instance(),
                                       &KcPlaylistManager::signalPreviousToolTipChanged, button,
                                       &WAbstracrButton::setToolTip);
                           }),
        connected<WButton>(SkinIdButtonNextTrack, SkinTypeButton,
                           [](E *engine, WButton *button) {
                               connect(button, &B::clicked, engine, &E::onButtonPlayNextTrack);
                               connect(KcPlaylistManager::instance(),
                                       &KcPlaylistManager::signalNextToolTipChanged, button,
                                       &WAbstracrButton::setToolTip);
                           }),
        clicks(SkinIdButtonPlaylist, &E::slotPlaylistVisibleChanged),
        connected<WButton>(SkinIdButtonFind, SkinTypeButton,
                           [](E *, WButton *button) { button->setVisible(false); }),
        opensMenu(SkinIdButtonQuickSearch, &E::quickFilterMenu),
        clicks(SkinIdButtonOpen, &E::slotOpenFiles),
        clicks(SkinIdButtonPrevPlaylist, &E::onPrevPlaylistButtonClicked),
        connected<WButton>(SkinIdButtonCopyFile, SkinTypeButton,
                           [](E *engine, WButton *button) {
                               // Spelled out because enabledBy() sends the click to the GUI
                               // engine. Here the click goes to the core engine, while the enabled
                               // state still comes from the GUI engine.
                               connect(button, &B::clicked, KcCoreEngine::instance(),
                                       &KcCoreEngine::slotCopyFileToClipboard);
                               connect(engine, &E::signalSetCopyEnabled, button, &QWidget::setEnabled);
                               button->setEnabled(false);
                           }),
        clicks(SkinIdButtonNextPlaylist, &E::onNextPlaylistButtonClicked),
        clicks(SkinIdButtonEqualizer, &E::slotBtnEqualizerClicked),
        opensMenu(SkinIdButtonEQLibrary, &E::equalizerMenu),
        clicks(SkinIdButtonPlayerMenu, &E::onShowPlayerMenu),
        connected<WButton>(SkinIdButtonPlayerSettings, SkinTypeButton,
                           [](E *engine, WButton *button) {
                               // Queued, so the slot runs from the event loop after the button has
                               // finished handling the click. A direct connection would run it
                               // inside the button's own mouse handling.
                               connect(button, &B::clicked, engine, &E::slotPlayerSettings,
                                       Qt::QueuedConnection);
                           }),
        enabledBy(SkinIdButtonFileInfo, &E::onShowCurrentTrackInfo, &E::signalSetShowInfoEnabled),
        enabledBy(SkinIdButtonRemoveFile, &E::onRemoveCurrentTrackFromFileSystem,
                  &E::signalSetRemoveFileEnabled),
        enabledBy(SkinIdButtonRemoveTrack, &E::onRemoveCurrentTrackFromPlaylist,
                  &E::signalSetRemoveTrackEnabled),
        clicks(SkinIdButtonNextTab, &E::signalScrollTabsToLeft),
        clicks(SkinIdButtonPrevTab, &E::signalScrollTabsToRight),
        opensMenu(SkinIdButtonAdd, &E::addMenu),
        opensMenu(SkinIdButtonRemove, &E::removeMenu),
        opensMenu(SkinIdButtonMisc, &E::miscMenu),
        opensMenu(SkinIdButtonSort, &E::sortMenu),
        clicks(SkinIdButtonPlaylistSettings, &E::onShowPlaylistSettings),
        clicks(SkinIdButtonEqualizerSettings, &E::onShowEqualizerSettings),
        connected<WButton>(SkinIdButtonShowPlayer, SkinTypeButton,
                           [](E *engine, WButton *button) {
                               // playerWindow is looked up at each click and not captured, so the
                               // row works with the window of that moment, and a click without a
                               // window does nothing. Passing engine as context ends the
                               // connection when the engine is destroyed.
                               connect(button, &B::clicked, engine, [engine] {
                                   if (engine->playerWindow)
                                       engine->playerWindow->show();
                               });
                           }),
        disabled(SkinIdButtonShutdownTimer, SkinTypeButton),
        disabled(SkinIdButtonVisualization, SkinTypeToggledButton),
    };
}

// Builds the rows for toggles, sliders, text labels and input fields. The equalizer bands are
// appended at the end by a loop, which is why the list is kept in a variable first.
QList<KcGuiEngine::ElementBinding> KcGuiEngine::controlBindings()
{
    using E = KcGuiEngine;
    using B = QAbstractButton;
    using S = WSlider;
    // initial is a plain function pointer, so the lambdas passed for it must not capture anything.
    // It is called at connect time and so reads the setting as it stands when the widget is wired.
    const auto toggles = [](KeSkinElementId id, bool (*initial)(), void (KcGuiEngine::*slot)(bool),
                            void (KcGuiEngine::*state)(bool)) {
        return connected<WToggledButton>(id, SkinTypeToggledButton,
                                         [initial, slot, state](E *engine, WToggledButton *button) {
                                             // The state is set before toggled is connected, so it
                                             // does not reach slot. With repeat stored as true,
                                             // the button becomes checked here and onChangeRepeat
                                             // is not called.
                                             button->setChecked(initial());
                                             connect(button, &B::toggled, engine, slot);
                                             // A changed state from the engine also runs slot,
                                             // because setChecked() emits toggled. The circle ends
                                             // there: setting the state the button already has
                                             // emits nothing.
                                             connect(engine, state, button, &B::setChecked);
                                         });
    };
    // A slider's moves and wheel turns both reach slot.
    const auto moves = [](S *slider, E *engine, void (KcGuiEngine::*slot)(int)) {
        // Other slider signals, such as a release, do not come through here; a slider that needs
        // them connects them itself.
        connect(slider, &S::signalSliderMoved, engine, slot);
        connect(slider, &S::signalSliderWheeled, engine, slot);
    };
    // An effect slider: its range, a value snapping to the centre, and slot.
    const auto effect = [moves](KeSkinElementId id, int minimum, int maximum, int value, int centre,
                                int tolerance, void (KcGuiEngine::*slot)(int)) {
        return connected<S>(id, SkinTypeSlider, [=](E *engine, S *slider) {
            // The limits are in place before the value arrives. For the speed slider the calls are
            // 50, 150, value 100 and setSnap(100, 5), so it starts exactly on its snap point;
            // pitch runs from -100 to 100 and starts on 0 with a tolerance of 1.
            slider->setMinimum(minimum);
            slider->setMaximum(maximum);
            slider->setValue(value);
            slider->setSnap(centre, tolerance);
            moves(slider, engine, slot);
        });
    };
    const auto level = [moves](KeSkinElementId id, void (KcGuiEngine::*slot)(int)) {
        return connected<S>(id, SkinTypeSlider, [=](E *engine, S *slider) {
            // Only the upper end is set. The lower end and the starting value are the ones WSlider
            // itself comes with.
            slider->setMaximum(100);
            moves(slider, engine, slot);
        });
    };
    const auto shows = [](KeSkinElementId id, void (KcGuiEngine::*source)(QString)) {
        // The label shows each text as the engine sends it; nothing is written before the first
        // signal.
        return connected<WLabel>(id, SkinTypeLabel, [source](E *engine, WLabel *label) {
            connect(engine, source, label, &WLabel::setText);
        });
    };
    const auto totals = [](KeSkinElementId id, void (KcGuiEngine::*source)(QString)) {
        // A start row rather than a connect row: the signal is connected only after the cast has
        // proved the widget to be a label, so another widget class under this id is logged and
        // left unconnected. The number in the message counts down from the id: SkinIdLabelTime
        // itself gives 9 - 0 = 9, and an id one higher gives 9 - 1 = 8.
        return started(id, [id, source](E *engine, QWidget *widget) {
            if (auto *label = qobject_cast<WLabel *>(widget))
                connect(engine, source, label, &WLabel::setText);
            else
                qCWarning(lcGui) << QStringLiteral("KcGuiEngine::initElements: typecast error %1!")
                                        .arg(9 - (id - SkinIdLabelTime));
            return true;
        });
    };
    QList<ElementBinding> rows = {
        connected<WToggledButton>(
            SkinIdButtonRadio, SkinTypeToggledButton,
            [](E *engine, WToggledButton *button) {
                // Starts disabled until the engine reports that capture is possible. Enabled state
                // and checked state come by separate signals, so either can change without the
                // other.
                button->setEnabled(false);
                connect(engine, &E::signalSetCaptureEnabled, button, &QWidget::setEnabled);
                connect(engine, &E::signalSetCaptureButtonState, button, &B::setChecked);
                connect(button, &B::toggled, engine, &E::onChangeRecordState);
            }),
        toggles(
            SkinIdButtonRepeat, [] { return KcPlayerSettings::instance()->repeat(); }, &E::onChangeRepeat,
            &E::signalSetRepeatButtonState),
        toggles(
            SkinIdButtonRandom, [] { return KcPlayerSettings::instance()->shuffle(); }, &E::onChangeShuffle,
            &E::signalSetShuffleButtonState),
        connected<WToggledButton>(SkinIdButtonMute, SkinTypeToggledButton,
                                  [](E *engine, WToggledButton *button) {
                                      KaSoundEnginePlugin *sound = KcPluginManager::instance()->soundEngine();
                                      // No sound engine counts as not muted. The state is set
                                      // before toggled is connected, so wiring the button does not
                                      // call onMute.
                                      button->setChecked(sound && sound->isMuted());
                                      connect(engine, &E::signalMute, button, &B::setChecked);
                                      connect(button, &B::toggled, engine, &E::onMute);
                                  }),
        toggles(
            SkinIdButtonEQSwitchOn,
            [] {
                // The plug-in pointer may be null; the && then yields false and the switch starts
                // off.
                KaSoundEnginePlugin *sound = KcPluginManager::instance()->soundEngine();
                return sound && sound->isEqualizerEnabled();
            },
            &E::onChangeEqualizerEnabled, &E::signalEqualizerEnabled),
        connected<WToggledButton>(SkinIdButtonStayOnTop, SkinTypeToggledButton,
                                  [](E *engine, WToggledButton *button) {
                                      // Wired in one direction only: this row neither sets a
                                      // starting state nor lets the engine change it later.
                                      connect(button, &B::toggled, engine, &E::slotBtnStayOnTopToggled);
                                  }),
        connected<S>(SkinIdSliderVolume, SkinTypeSlider,
                     [moves](E *engine, S *slider) {
                         // The maximum is set first, so the stored volume is applied to a range
                         // that already ends at 100.
                         slider->setMaximum(100);
                         slider->setValue(KcPlayerSettings::instance()->volume());
                         moves(slider, engine, &E::slotVolumeChanged);
                         // The volume hot keys end up here: registerHotkeys() turns them into
                         // signalVolumeUp and signalVolumeDown, and the slider itself takes the
                         // step. A volume changed elsewhere comes back through
                         // signalVolumeChanged.
                         connect(engine, &E::signalVolumeUp, slider, &S::slotIncValue);
                         connect(engine, &E::signalVolumeDown, slider, &S::slotDecValue);
                         connect(engine, &E::signalVolumeChanged, slider, &S::setValue);
                     }),
        connected<S>(SkinIdSliderProgress, SkinTypeSlider,
                     [](E *engine, S *slider) {
                         // Range and position have different sources: the engine sends the
                         // maximum, the core engine the running position.
                         connect(engine, &E::signalSetMaxProgress, slider, &S::setMaximum);
                         connect(KcCoreEngine::instance(), &KcCoreEngine::signalProgressChanged, slider,
                                 &S::setValue);
                         // A drag previews each position and is finished by the release. A wheel
                         // turn has no release to wait for, so it goes straight to the finishing
                         // slot.
                         connect(slider, &S::signalSliderReleased, engine, &E::slotFinishPreviewPosition);
                         connect(slider, &S::signalSliderMoved, engine, &E::slotPreviewPosition);
                         connect(slider, &S::signalSliderWheeled, engine, &E::slotFinishPreviewPosition);
                     }),
        connected<S>(SkinIdSliderBalance, SkinTypeSlider,
                     [moves](E *engine, S *slider) {
                         slider->setMinimum(-100);
                         slider->setMaximum(100);
                         // The balance is symmetrical around 0, so -100 and 100 are the two ends,
                         // and the stored value is applied once both are set.
                         slider->setValue(KcPlayerSettings::instance()->balance());
                         slider->setSnap(0, 5);
                         moves(slider, engine, &E::slotBalanceChanged);
                         // A balance changed elsewhere is carried back to the slider here.
                         connect(engine, &E::signalBalanceChanged, slider, &S::setValue);
                     }),
        effect(SkinIdSliderSpeed, 50, 150, 100, 100, 5, &E::slotEqSpeedChanged),
        effect(SkinIdSliderTempo, 60, 150, 100, 100, 5, &E::slotEqTempoChanged),
        effect(SkinIdSliderPitch, -100, 100, 0, 0, 1, &E::slotEqPitchChanged),
        level(SkinIdSliderFlanger, &E::slotEqFlangerChanged),
        level(SkinIdSliderEcho, &E::slotEqEchoChanged),
        level(SkinIdSliderReverb, &E::slotEqReverbChanged),
        connected<S>(SkinIdSliderPreamp, SkinTypeSlider,
                     [moves](E *engine, S *slider) {
                         slider->setMinimum(-100);
                         slider->setMaximum(100);
                         slider->setValue(0);
                         slider->setSnap(0, 5);
                         moves(slider, engine, &E::slotEqPreampChanged);
                         // Mouse movement over the slider is reported apart from value changes, to
                         // a slot of its own.
                         connect(slider, &S::signalMouseMoved, engine, &E::slotEqPreampMouseMoved);
                         // Lets the engine place the slider, which starts at 0 and not at a stored
                         // value.
                         connect(engine, &E::signalSetPreampSliderValue, slider, &S::setValue);
                     }),
        totals(SkinIdLabelTime, &E::signalSetTracksTime),
        totals(SkinIdLabelSize, &E::signalSetTracksSize),
        totals(SkinIdLabelCount, &E::signalSetTracksCount),
        shows(SkinIdLabelName, &E::signalSetTitleInfo),
        shows(SkinIdLabelAlbum, &E::signalSetAlbumInfo),
        shows(SkinIdLabelArtist, &E::signalSetArtistInfo),
        shows(SkinIdLabelYear, &E::signalSetYearInfo),
        shows(SkinIdLabelInfo, &E::signalSetTrackInfo),
        shows(SkinIdLabelTrackTime, &E::signalSetTrackTimeInfo),
        started(SkinIdEditSearch,
                [](E *engine, QWidget *widget) {
                    auto *edit = qobject_cast<WLineEdit *>(widget);
                    if (!edit) {
                        // Unlike the total labels, a widget of the wrong class makes this step
                        // return false as well as log.
                        qCWarning(lcGui) << "KcGuiEngine::initElements: typecast error 10!";
                        return false;
                    }
                    edit->setHintText(tr("Filter"));
                    // retranslate() picks out the search fields by this same prefix to translate
                    // their hint again, so both places must use the same text.
                    engine->nameWidget("lineEditSearch_", edit);
                    return true;
                }),
        started(SkinIdListButtonPreset,
                [](E *, QWidget *widget) {
                    // A widget of another class is passed over without a message, and the step
                    // still returns true.
                    if (auto *button = qobject_cast<WListButton *>(widget))
                        button->setRestrictToKeys(true);
                    return true;
                }),
        started(SkinIdSwitchButtonVisualization,
                [](E *, QWidget *widget) {
                    auto *button = qobject_cast<KcSwitchButton *>(widget);
                    if (!button) {
                        qCWarning(lcGui) << "KcGuiEngine::initElements: typecast error 10!";
                        return false;
                    }
                    // Checked once, when the start step runs: without visualization plug-ins there
                    // is nothing to switch between. Plug-ins that appear later do not enable the
                    // button through this row.
                    button->setEnabled(!KcPluginManager::instance()->visualizations().isEmpty());
                    return true;
                }),
    };
    // Relies on the ids from the first to the last equalizer slider being consecutive. Both ends
    // are included, and each row captures its own id by value.
    for (int id = SkinIdSliderEqualizer1; id <= SkinIdSliderEqualizer18; ++id)
        rows << connected<WExtSlider>(
            KeSkinElementId(id), SkinTypeSlider, [moves, id](E *engine, WExtSlider *band) {
                band->setMinimum(-100);
                band->setMaximum(100);
                // The index is worked out at connect time because the mapping is a method of the
                // engine, which is not at hand while the table is being built. It is set before
                // any signal is connected, so the band knows its place when the first one arrives.
                band->setBandIndex(engine->equalizerSliderToIndex(id));
                band->setSnap(0, 6);
                moves(band, engine, &E::slotEqSliderMoved);
                connect(band, &S::signalMouseMoved, engine, &E::slotEqSliderMouseMoved);
                // Each band is connected to the same signal, so every peak change reaches all of
                // them, and picking the band that is meant is left to the receiving slot.
                connect(engine, &E::signalEqPeakChanged, band, &WExtSlider::slotSetValueById);
            });
    return rows;
}

// Builds the rows for elements that mostly show state: status fields, clocks, the moving text
// line, cover and rating. Rows with both steps show a neutral value until the engine sends a real
// one.
QList<KcGuiEngine::ElementBinding> KcGuiEngine::displayBindings()
{
    using E = KcGuiEngine;
    // The field begins at 0 and then follows source. The start step checks the class again because
    // it gets only a QWidget, and it returns true even when that check fails.
    const auto numberStatus = [](KeSkinElementId id, void (KcGuiEngine::*source)(int)) {
        return connectedAndStarted<WNumberStatus>(
            id, SkinTypeNumberStatus,
            [source](E *engine, WNumberStatus *status) {
                connect(engine, source, status, &WNumberStatus::slotSetNumber);
            },
            [](E *, QWidget *widget) {
                if (auto *status = qobject_cast<WNumberStatus *>(widget))
                    status->slotSetNumber(0);
                else
                    qCWarning(lcGui) << "KcGuiEngine::initElements: typecast error 3!";
                return true;
            });
    };
    // The playback clock and the sleep timer (shown with hours) start at
    // 00:00:00.
    const auto startClock = [](bool hours) -> Binding::Start {
        return [hours](E *, QWidget *widget) {
            if (auto *panel = qobject_cast<WTimePanel *>(widget)) {
                // The mode is chosen before the time is set, so the first time shown already uses
                // it. With hours false the panel keeps its own default mode.
                if (hours)
                    panel->setMode(int(KcTimeStatus::TimeMode::WithHours));
                // Midnight written out is a valid time, whereas a default QTime() would be a null
                // one.
                panel->slotSetCurrentTime(QTime(0, 0, 0, 0));
            } else {
                qCWarning(lcGui) << "KcGuiEngine::initElements: typecast error 5!";
            }
            return true;
        };
    };
    return {
        connectedAndStarted<WStatus>(
            SkinIdStatusPlayback, SkinTypeStatus,
            [](E *engine, WStatus *status) {
                // The start step appends element 0, and each later playback state replaces what is
                // shown instead of adding to it.
                connect(engine, &E::signalSetPlaybackStatus, status, &WStatus::replaceElement);
            },
            [](E *, QWidget *widget) {
                if (auto *status = qobject_cast<WStatus *>(widget))
                    status->appendElement(0);
                else
                    qCWarning(lcGui) << "KcGuiEngine::initElements: typecast error 1!";
                return true;
            }),
        numberStatus(SkinIdStatusFrequency, &E::signalSetFrequency),
        numberStatus(SkinIdStatusBitrate, &E::signalSetBitrate),
        started(SkinIdCreepLineMain,
                [](E *, QWidget *widget) {
                    if (auto *line = qobject_cast<WCreepLine *>(widget)) {
                        // The text has to be in place before the movement starts.
                        line->setText(QStringLiteral(".:: K : e : s : t : r : e : l : l : a ::."));
                        line->startMove();
                    } else {
                        qCWarning(lcGui) << "KcGuiEngine::initElements: typecast error 4!";
                    }
                    return true;
                }),
        connectedAndStarted<WTimePanel>(
            SkinIdTimePlayback, SkinTypeTimePanel,
            [](E *engine, WTimePanel *panel) {
                // The panel is both sender and receiver: a click on it switches its own display
                // mode without involving the engine.
                connect(panel, &WTimePanel::signalClicked, panel, &WTimePanel::slotChangeTimerMode);
                connect(engine, &E::signalSetTrackTime, panel, &WTimePanel::slotSetEndTime);
                // The overload must be named: slotSetCurrentTime takes an int here and a QTime in
                // startClock(), and connect() cannot choose between them.
                connect(KcCoreEngine::instance(), &KcCoreEngine::signalProgressChanged, panel,
                        qOverload<int>(&WTimePanel::slotSetCurrentTime));
            },
            startClock(false)),
        started(SkinIdTimeSleep, startClock(true)),
        connected<WActiveLabel>(SkinIdActiveLabelFile, SkinTypeActiveLabel,
                                [](E *engine, WActiveLabel *label) {
                                    connect(engine, &E::signalSetLinkToFileInfo, label, &WLabel::setText);
                                }),
        connected<WActiveImage>(SkinIdActiveImageCover, SkinTypeActiveImage,
                                [](E *engine, WActiveImage *image) {
                                    connect(engine, &E::signalSetCoverInfo, image,
                                            &WActiveImage::slotSetImage);
                                }),
        connected<WStarRating>(
            SkinIdStarRatingInfo, SkinTypeStarRating,
            [](E *engine, WStarRating *rating) {
                // The rating travels both ways: the engine shows the current track's rating, and a
                // rating changed on the widget goes back to be stored by
                // onChangeCurrentTrackRating.
                connect(engine, &E::signalSetRatingInfo, rating, &WStarRating::slotSetRating);
                connect(rating, &WStarRating::ratingChanged, engine, &E::onChangeCurrentTrackRating);
            }),
        // The track's full length (the quick-info window's).
        connectedAndStarted<KcTimeStatus>(
            SkinIdStatusFullTime, SkinTypeTimeStatus,
            [](E *engine, KcTimeStatus *status) {
                // The same signal sets the end time of the playback clock. Here the length is
                // itself the time to show, so it goes to the current-time slot.
                connect(engine, &E::signalSetTrackTime, status, &KcTimeStatus::slotSetCurrentTime);
            },
            [](E *, QWidget *widget) {
                if (auto *status = qobject_cast<KcTimeStatus *>(widget))
                    status->slotSetCurrentTime(QTime(0, 0, 0, 0));
                else
                    qCWarning(lcGui) << "KcGuiEngine::initElements: typecast error 6!";
                return true;
            }),
        connectedAndStarted<KcFloatStatus>(
            SkinIdStatusSize, SkinTypeFloatStatus,
            [](E *engine, KcFloatStatus *status) {
                // setValue has a float and a text version; the signal needs the float one, while
                // the start step passes the text 0.
                connect(engine, &E::signalSetFileSize, status, qOverload<float>(&KcFloatStatus::setValue));
            },
            [](E *, QWidget *widget) {
                if (auto *status = qobject_cast<KcFloatStatus *>(widget))
                    status->setValue(QStringLiteral("0"));
                else
                    qCWarning(lcGui) << "KcGuiEngine::initElements: typecast error 2!";
                return true;
            }),
    };
}
