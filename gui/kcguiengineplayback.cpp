// The GUI engine's playback display (what plays, its state, the messages of
// the creeping line, transport, seek, rating, track information) and its
// sound controls (volume, balance, mute, repeat, shuffle, equalizer and
// effects).
#include "gui/kcguiengine.h"

#include "common/kcplaintext.h"
#include "common/kimodalboxes.h"
#include "core/kccoreengine.h"
#include "core/kcequalizermanager.h"
#include "core/kcplayersettings.h"
#include "core/kcvisualizationmanager.h"
#include "gui/guitexts.h"
#include "gui/kcguilog.h"
#include "gui/trayframes.h"
#include "host/kcpluginmanager.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/playlisttemplate.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/kcaddressmask.h"
#include "sdk/library/audio/kiaudioalbum.h"
#include "sdk/library/audio/kiaudioartist.h"
#include "sdk/library/audio/kiaudiobitmap.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/library/ketracktype.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "skins/keskinelementid.h"
#include "widgets/kcparentwindow.h"
#include "widgets/kcplayerwindow.h"
#include "widgets/kcquickinfowindow.h"
#include "widgets/kcspectrum.h"
#include "widgets/kctemplatelabel.h"
#include "widgets/wequalizerdisplay.h"
#include "widgets/wextslider.h"
#include "widgets/wslider.h"

#include <QCoreApplication>
#include <QFile>
#include <QHelpEvent>
#include <QTemporaryFile>
#include <QToolTip>

#include <array>
#include <utility>

using playlist::KcPlaylistManager;

namespace
{

// After a transport button played: the tab bar shows the playing playlist.
void selectActivePlaylist()
{
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    manager->setSelectedPlaylist(manager->activePlaylist());
}

// Writes settings unless the engine is applying them; the flag is set
// around the write, so that the engine does not re-apply its own change.
template <typename Write> void writeSettings(bool &applying, Write write)
{
    // A write tried while the flag is set is dropped, not queued: the lambda does not run at all.
    // Callers still send their signals, so the display follows the value even when nothing is
    // stored.
    if (applying)
        return;
    applying = true;
    write(KcPlayerSettings::instance());
    applying = false;
}

// Shows text at once as the tooltip of widget, below its bottom-left corner.
void showToolTip(QWidget *widget, const QString &text)
{
    // Mouse moves that stay on one value give the same text again and again; while a tip is up, no
    // further event is posted for them.
    if (widget->toolTip() == text && QToolTip::isVisible())
        return;
    // The text must be set before the event is handled, since the widget's default handling of a
    // ToolTip event shows whatever toolTip() holds at that moment.
    widget->setToolTip(text);
    const QPoint local(0, widget->height() - 16);
    // The event queue takes ownership of the event and deletes it. The tip appears once control is
    // back in the event loop, not inside this call.
    QCoreApplication::postEvent(widget, new QHelpEvent(QEvent::ToolTip, local, widget->mapToGlobal(local)));
}
} // namespace

// Refreshes the display first, then scrolls to the track only when the selected playlist is the
// one that plays, so that a user looking through another playlist keeps their place. The pop-up
// comes last and only if the settings ask for it.
void KcGuiEngine::slotPlayNewTrack()
{
    onRefreshTrackInfo();
    KcPlaylistManager *manager = KcPlaylistManager::instance();
    if (manager->selectedPlaylist() == manager->activePlaylist())
        Q_EMIT signalMoveToCurrentTrack();
    if (KcPlayerSettings::instance()->showTrackInfo())
        showQuickInfo();
}

// Interval and animation are read from the settings at each showing, so a changed setting takes
// effect with the next pop-up. Without a pop-up window the call does nothing.
void KcGuiEngine::showQuickInfo()
{
    if (!quickInfoWindow)
        return;
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    quickInfoWindow->setInterval(settings->showTrackInfoTime());
    quickInfoWindow->setAnimationMode(settings->trackInfoAnimation());
    // The pop-up never hides the tray icon it stands for.
    if (trayIcon && trayIcon->isVisible()) {
        // Only the top-left corner of the result is used; the window keeps its size. The move
        // comes before showWindow(), so the pop-up does not jump after it has appeared.
        const QRect placed = clearOf(quickInfoWindow->frameGeometry(), trayIcon->geometry(),
                                     KcBaseWindow::availableGeometry());
        if (placed.topLeft() != quickInfoWindow->frameGeometry().topLeft())
            quickInfoWindow->move(placed.topLeft());
    }
    quickInfoWindow->showWindow();
}

// Sends the current item's data to the widgets as signals, then the button states that follow from
// the engine's playback state. Without a current item it returns at once and changes nothing, so a
// caller that wants an empty display has to clear it itself, as slotChannelStateChanged does.
void KcGuiEngine::onRefreshTrackInfo()
{
    const auto item = KcPlaylistManager::instance()->currentItem();
    if (!item)
        return;
    const bool stream = item->type() == TrackTypeStream;
    const int length = item->length();
    // A stream has no length to show: it sends an invalid time here and a progress maximum of 0
    // below. A track of 125 seconds sends 0:02:05 and a maximum of 125, so the progress slider
    // counts in seconds.
    Q_EMIT signalSetTrackTime(stream ? QTime() : QTime(0, 0).addSecs(length));
    Q_EMIT signalSetMaxProgress(stream ? 0 : length);
    // Several widgets of a skin may share this id, and each label brings its own template, so the
    // text is formatted for each label separately.
    for (KaSkinable *widget : widgetsById.values(SkinIdTemptaleLabelMain)) {
        if (auto *label = dynamic_cast<KcTemplateLabel *>(widget))
            label->setText(playlist::formatTemplate(
                playlist::templateTags(label->templateParts().join(QString())), item));
    }
    onRefreshCreeplineInfo();
    // Sizes up to 4 GiB are kept as unsigned 32-bit numbers.
    Q_EMIT signalSetFileSize(float(quint32(item->fileSize()) / 1048576.0));
    Q_EMIT signalSetTitleInfo(item->title());
    Q_EMIT signalSetYearInfo(QString::number(item->year()));
    Q_EMIT signalSetTrackTimeInfo(guitexts::trackTimeText(length, stream));
    Q_EMIT signalSetLinkToFileInfo(KcAddressMask::masked(item->file()));
    Q_EMIT signalSetRatingInfo(item->rating());
    // Bit rate, sample rate, artist, album and cover exist only for an item whose entity is an
    // audio track; for another entity the cast gives null and the block is skipped.
    if (const auto track = qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(item->entity())) {
        Q_EMIT signalSetTrackInfo(
            playlist::formatTemplate(playlist::templateTags(QStringLiteral("{SZ}, {SR}, {BT}")), item));
        Q_EMIT signalSetBitrate(track->bitRate());
        Q_EMIT signalSetFrequency(track->sampleRate() / 1000);
        const auto artist = track->artist();
        // Artist, album and cover can each be missing. An empty value is sent then, so that
        // nothing of the previous track stays on the display.
        Q_EMIT signalSetArtistInfo(artist ? artist->name() : QString());
        const auto album = track->album();
        Q_EMIT signalSetAlbumInfo(album ? album->title() : QString());
        const auto cover = album ? album->cover() : nullptr;
        Q_EMIT signalSetCoverInfo(cover ? cover->smallPixmap() : QPixmap());
        if (trayIcon)
            trayIcon->setToolTip(kcplaintext::toolTip(playlist::formatTemplate(
                playlist::templateTags(QStringLiteral("{TL} - {AT} ({LH})")), item)));
    }
    const int state = KcCoreEngine::instance()->playbackState();
    Q_EMIT signalSetPlaybackStatus(0, state - 1);
    const bool enabled = state == StatePlaying || state == StatePaused;
    Q_EMIT signalSetCopyEnabled(enabled);
    Q_EMIT signalSetShowInfoEnabled(enabled);
    Q_EMIT signalSetRemoveFileEnabled(enabled);
    Q_EMIT signalSetRemoveTrackEnabled(enabled);
    Q_EMIT signalSetCaptureEnabled(enabled);
}

void KcGuiEngine::onRefreshCreeplineInfo()
{
    // The stream and standard templates are separate settings, and the text is formatted anew at
    // each call. The creeping line can thus be refreshed alone, without the rest of the track
    // information.
    const auto item = KcPlaylistManager::instance()->currentItem();
    if (!item)
        return;
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    const QString text = item->type() == TrackTypeStream ? settings->creeplineStreamTrackTemplate()
                                                         : settings->creeplineStandardTrackTemplate();
    Q_EMIT signalSetCrepLineText(playlist::formatTemplate(playlist::templateTags(text), item));
}

// Brings the display in line with a new playback state. Each case does what is special to its
// state, and the code after the switch sets the buttons for all of them. An unknown state leaves
// in the default case, before any button changes.
void KcGuiEngine::slotChannelStateChanged(int state)
{
    KcVisualizationManager *visualizations = KcVisualizationManager::instance();
    // Done before the switch, so that the visualizations are off even for an unknown state, which
    // returns early.
    visualizations->setEnabled(state == StatePlaying);
    switch (state) {
    case StateStopped: {
        // A "Connecting..." or "Buffering" message ends with what it was
        // about; a message that tells why playback stopped stays.
        if (std::exchange(progressMessageShown, false))
            Q_EMIT signalCreepLineResumeMove();
        // However playback stopped (Stop, the end of the list, a track that
        // could not be opened), the display shows the current item and
        // nothing of what played before it, and the spectrum falls silent.
        std::array<float, KcSpectrum::ValueCount> silence{};
        // A skin may hold spectrum widgets under different ids, so every widget is tried and the
        // cast picks them out. Each is handed ValueCount zeros.
        for (KaSkinable *widget : std::as_const(widgetsById))
            if (auto *spectrum = dynamic_cast<KcSpectrum *>(widget))
                spectrum->setSpectrum(silence.data());
        if (KcPlaylistManager::instance()->currentItem()) {
            // The full refresh also sends the length, size, bit rate and creeping line text of the
            // item; the signals after this branch take these back.
            onRefreshTrackInfo();
        } else {
            for (KaSkinable *widget : widgetsById.values(SkinIdTemptaleLabelMain))
                if (auto *label = dynamic_cast<KcTemplateLabel *>(widget))
                    label->setText(QString());
            Q_EMIT signalSetTitleInfo(QString());
            Q_EMIT signalSetYearInfo(QString());
            Q_EMIT signalSetTrackTimeInfo(QString());
            Q_EMIT signalSetLinkToFileInfo(QString());
            Q_EMIT signalSetRatingInfo(0);
            Q_EMIT signalSetTrackInfo(QString());
            Q_EMIT signalSetArtistInfo(QString());
            Q_EMIT signalSetAlbumInfo(QString());
            Q_EMIT signalSetCoverInfo(QPixmap());
        }
        // These must follow the refresh above. For a track of 125 seconds it has just sent 0:02:05
        // and a maximum of 125, and the zeros here replace them; sent earlier, they would be
        // overwritten and a stopped player would show the track's numbers.
        Q_EMIT signalSetTrackTime(QTime(0, 0, 0, 0));
        Q_EMIT signalSetFileSize(0.0f);
        Q_EMIT signalSetMaxProgress(0);
        Q_EMIT signalSetBitrate(0);
        Q_EMIT signalSetFrequency(0);
        Q_EMIT signalSetCrepLineText(QString());
        setTrayIcon(trayframes::frameOfState(state));
        if (trayIcon)
            trayIcon->setToolTip(QString());
        break;
    }
    case StatePlaying:
        // A station reports buffering only up to its pre-buffer: its
        // "Buffering" message ends when it starts to play.
        if (std::exchange(progressMessageShown, false))
            Q_EMIT signalCreepLineResumeMove();
        setTrayIcon(trayframes::frameOfState(state));
        break;
    case StatePaused:
        setTrayIcon(trayframes::frameOfState(state));
        break;
    default:
        qCWarning(lcGui) << "KcGuiEngine::slotChannelStateChanged: unknown playback state!";
        return;
    }
    Q_EMIT signalSetPlaybackStatus(0, state - 1);
    const bool enabled = state == StatePlaying || state == StatePaused;
    Q_EMIT signalSetCopyEnabled(enabled);
    Q_EMIT signalSetShowInfoEnabled(enabled);
    Q_EMIT signalSetRemoveFileEnabled(enabled);
    Q_EMIT signalSetRemoveTrackEnabled(enabled);
    // Capturing needs sound that is playing, so a paused track does not enable it, unlike the
    // other buttons.
    Q_EMIT signalSetCaptureEnabled(state == StatePlaying);
    visualizations->setEnabled(state == StatePlaying);
    if (state != StatePlaying)
        Q_EMIT signalSetCaptureButtonState(false);
}

// At 99 percent or less the message is shown and the flag is set, so that slotChannelStateChanged
// can end the message if no 100 ever comes. At 100 the flag is cleared and the creeping line moves
// on.
void KcGuiEngine::onBufferingProgress(int percent)
{
    progressMessageShown = percent <= 99;
    if (percent > 99)
        Q_EMIT signalCreepLineResumeMove();
    else
        Q_EMIT signalShowCrepLineInfo(guitexts::bufferingMessage(percent));
}

void KcGuiEngine::onConnecting()
{
    progressMessageShown = true;
    Q_EMIT signalShowCrepLineInfo(tr("Connecting..."));
}

void KcGuiEngine::onError(QString error)
{
    // A failed station has forgotten what it told: its name shows again.
    const auto item = KcPlaylistManager::instance()->currentItem();
    // The refresh sends a new creeping line text, so it comes before the error message is shown.
    if (item && item->type() == TrackTypeStream)
        onRefreshTrackInfo();
    // With the flag cleared, a stop that follows the error does not resume the creeping line, and
    // the message stays readable.
    progressMessageShown = false;
    Q_EMIT signalShowCrepLineInfo(error);
}

// Something the player wrote in the background was lost; told once per
// kind, in the display and in a box over the player that leaves the player
// usable: a box that waited would hold the next notice and the quit behind it.
// The box belongs to the hidden parent window, which a skin switch keeps: the
// player window goes with the skin, and the notice would go with it unread.
void KcGuiEngine::onFailureNotice(KcFailureNotices::Kind, const QString &text)
{
    Q_EMIT signalShowCrepLineInfo(text);
    KiModalBoxes::current()->notice(parentWindow, tr("Kestrella"), text);
}

// While the slider is dragged only the message changes; playback moves when
// slotFinishPreviewPosition runs.
void KcGuiEngine::slotPreviewPosition(int value)
{
    const auto item = KcPlaylistManager::instance()->currentItem();
    if (item)
        Q_EMIT signalShowCrepLineInfo(guitexts::positionMessage(value, item->length()));
}

void KcGuiEngine::slotFinishPreviewPosition()
{
    // The position is read from the sender, so this slot works only when a WSlider's signal calls
    // it; in a direct call sender() is null and nothing is sought.
    auto *slider = qobject_cast<WSlider *>(sender());
    if (!slider) {
        qCWarning(lcGui) << "KcGuiEngine::slotFinishPreviewPosition: typecast error!";
        return;
    }
    // The slider counts seconds and seek() takes milliseconds: 90 becomes 90000.
    KcCoreEngine::instance()->seek(slider->value() * 1000);
}

void KcGuiEngine::onButtonPlayNextTrack()
{
    // The tab bar switches only if the engine reports success; otherwise the user's selected
    // playlist stays.
    if (KcCoreEngine::instance()->slotPlayNext())
        selectActivePlaylist();
}

void KcGuiEngine::onButtonPlayPreviousTrack()
{
    if (KcCoreEngine::instance()->slotPlayPrev())
        selectActivePlaylist();
}

void KcGuiEngine::onButtonPlayTrack()
{
    // Nothing current (a new start, a cleared playlist): the shown
    // playlist's selected or first item.
    if (!KcPlaylistManager::instance()->currentItem()) {
        playShownPlaylist();
        return;
    }
    if (KcCoreEngine::instance()->slotPlay())
        selectActivePlaylist();
}

void KcGuiEngine::onButtonPauseTrack()
{
    if (KcCoreEngine::instance()->slotPlayPause())
        selectActivePlaylist();
}

// Without a current item the stars are emptied. An item that is not a library audio track just
// keeps the rating and shows it at once. A library track is saved in the background, and the stars
// wait for the outcome.
void KcGuiEngine::onChangeCurrentTrackRating(int rating)
{
    const auto item = KcPlaylistManager::instance()->currentItem();
    if (!item) {
        // Nothing to rate: the stars stay empty.
        Q_EMIT signalSetRatingInfo(0);
        return;
    }
    const auto track = qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(item->entity());
    if (!track) {
        item->setRating(rating);
        Q_EMIT signalSetRatingInfo(rating);
        return;
    }
    // storedRating is the last rating known to be in the database for ratedItem. It is read from
    // the item only when another item is rated: with 2 stored and quick clicks on 4 and 5, the
    // second click must not take the unconfirmed 4 for stored.
    if (ratedItem.toStrongRef() != item) {
        ratedItem = item;
        storedRating = item->rating();
    }
    item->setRating(rating);
    // The stars show a rating once it is stored; one the database refused
    // is taken back (the library logs and tells the loss).
    const quint64 request = ++ratingRequest;
    // The weak pointer lets the item go while its save is still running; the callback then finds
    // nothing and ends.
    const QWeakPointer<sdk::playlist::KiPlaylistItem> weak = item;
    auto *audioLibrary = library::audio::KcAudioLibrary::instance();
    audioLibrary->saveTrackInThread(track, [this, weak, rating, request](bool stored) {
        const auto rated = weak.toStrongRef();
        if (!rated || rated != ratedItem.toStrongRef())
            return;
        // Example: 2 is stored, then 4 and 5 are clicked. When 4 succeeds it becomes storedRating,
        // but the stars wait because a newer request is running. If 5 then fails, the item goes
        // back to 4 and the stars show 4.
        if (stored)
            storedRating = rating;
        if (request != ratingRequest)
            return;
        if (!stored)
            rated->setRating(storedRating);
        // Another track may have become current during the save; its stars must not show this
        // item's rating.
        if (rated == KcPlaylistManager::instance()->currentItem())
            Q_EMIT signalSetRatingInfo(storedRating);
    });
}

void KcGuiEngine::onShowTrackInfo(QSharedPointer<sdk::playlist::KiPlaylistItem> item)
{
    // A null item is ignored, so onShowCurrentTrackInfo can pass the current item on unchecked.
    if (item)
        KiModalBoxes::current()->exec(KiModalBoxes::TrackInfoDialog, parentWindow, QVariant::fromValue(item),
                                      nullptr);
}

void KcGuiEngine::onShowCurrentTrackInfo()
{
    onShowTrackInfo(KcPlaylistManager::instance()->currentItem());
}

void KcGuiEngine::slotVolumeChanged(int value)
{
    Q_EMIT signalShowCrepLineInfo(guitexts::volumeMessage(value));
    // Stored first: un-muting puts the stored volume back on the slider.
    writeSettings(applying, [value](KcPlayerSettings *settings) { settings->setVolume(value); });
    Q_EMIT signalMute(false);
}

void KcGuiEngine::setVolume(int percent)
{
    // Values outside the range are clamped: 130 becomes 100 and -5 becomes 0. The signal carries
    // the new value to the slider, and slotVolumeChanged then stores it and shows the message.
    const int value = qBound(0, percent, 100);
    Q_EMIT signalVolumeChanged(value);
    slotVolumeChanged(value);
}

void KcGuiEngine::slotBalanceChanged(int value)
{
    Q_EMIT signalShowCrepLineInfo(guitexts::balanceMessage(value));
    writeSettings(applying, [value](KcPlayerSettings *settings) { settings->setBalance(value); });
}

void KcGuiEngine::onMute(bool mute)
{
    // Muting sends 0 but leaves the stored volume alone: with 70 stored, muting sends 0 and
    // un-muting sends 70 again.
    Q_EMIT signalVolumeChanged(mute ? 0 : KcPlayerSettings::instance()->volume());
    writeSettings(applying, [mute](KcPlayerSettings *settings) { settings->setMute(mute); });
}

void KcGuiEngine::onChangeRepeat(bool enabled)
{
    writeSettings(applying, [enabled](KcPlayerSettings *settings) { settings->setRepeat(enabled); });
}

void KcGuiEngine::onChangeShuffle(bool enabled)
{
    writeSettings(applying, [enabled](KcPlayerSettings *settings) { settings->setShuffle(enabled); });
}

void KcGuiEngine::onChangeEqualizerEnabled(bool enabled)
{
    writeSettings(applying,
                  [enabled](KcPlayerSettings *settings) { settings->setEqualizerEnabled(enabled); });
}

// A moved slider goes to the equalizer manager, then to the curve display through a signal, then
// to the tooltip. slotEqPeakChanged is the same path from the other side: there the display is
// moved and the sliders are told.
void KcGuiEngine::slotEqSliderMoved(int pos)
{
    auto *slider = qobject_cast<WExtSlider *>(sender());
    if (!slider)
        return;
    const int band = slider->bandIndex();
    // The value goes to the equalizer manager, not to the settings object; writeSettings is used
    // here for its flag.
    writeSettings(applying, [band, pos](KcPlayerSettings *) {
        KcEqualizerManager::instance()->setPeakValue(band, pos);
    });
    Q_EMIT signalSetEqDisplayValue(band, pos);
    showBandToolTip(slider, band, pos);
}

void KcGuiEngine::slotEqSliderMouseMoved(int pos)
{
    // Only the tooltip follows the mouse here; the band's value is left as it is.
    if (auto *slider = qobject_cast<WExtSlider *>(sender()))
        showBandToolTip(slider, slider->bandIndex(), pos);
}

void KcGuiEngine::slotEqPeakChanged(int id, int value)
{
    auto *display = qobject_cast<WEqualizerDisplay *>(sender());
    if (!display)
        return;
    writeSettings(applying, [id, value](KcPlayerSettings *) {
        KcEqualizerManager::instance()->setPeakValue(id, value);
    });
    Q_EMIT signalEqPeakChanged(id, value);
    showBandToolTip(display, id, value);
}

void KcGuiEngine::slotEqPeakMouseMoved(int id, int value)
{
    if (auto *display = qobject_cast<WEqualizerDisplay *>(sender()))
        showBandToolTip(display, id, value);
}

// Sends the active preset to sliders and display alike, since neither of them was the source of
// the change. The position in the list is the band index.
void KcGuiEngine::slotEqUpdatePeaks()
{
    const QList<int> values = KcEqualizerManager::instance()->activePresetValues();
    for (int band = 0; band < values.size(); ++band) {
        Q_EMIT signalEqPeakChanged(band, values.at(band));
        Q_EMIT signalSetEqDisplayValue(band, values.at(band));
    }
}

void KcGuiEngine::slotEqPreampChanged(int value)
{
    auto *slider = qobject_cast<WSlider *>(sender());
    if (!slider)
        return;
    // The preamp has a slider and a handle on the display. This slot tells the display, and
    // onDisplayPreampChanged tells the slider; both store the same setting.
    Q_EMIT signalSetEqualizerDisplayPreamp(value);
    showPreampToolTip(slider, value);
    writeSettings(applying, [value](KcPlayerSettings *settings) { settings->setPreamp(value); });
}

void KcGuiEngine::slotEqPreampMouseMoved(int value)
{
    if (auto *slider = qobject_cast<WSlider *>(sender()))
        showPreampToolTip(slider, value);
}

void KcGuiEngine::onDisplayPreampChanged(int value)
{
    auto *display = qobject_cast<WEqualizerDisplay *>(sender());
    if (!display)
        return;
    Q_EMIT signalSetPreampSliderValue(value);
    showPreampToolTip(display, value);
    writeSettings(applying, [value](KcPlayerSettings *settings) { settings->setPreamp(value); });
}

// The value is ignored and nothing is stored; the tempo, pitch, flanger, echo and reverb slots all
// end here with the same message.
void KcGuiEngine::slotEqSpeedChanged(int)
{
    Q_EMIT signalShowCrepLineInfo(tr("This effect is not supported in beta version!"));
}

void KcGuiEngine::slotEqTempoChanged(int value)
{
    slotEqSpeedChanged(value);
}

void KcGuiEngine::slotEqPitchChanged(int value)
{
    slotEqSpeedChanged(value);
}

void KcGuiEngine::slotEqFlangerChanged(int value)
{
    slotEqSpeedChanged(value);
}

void KcGuiEngine::slotEqEchoChanged(int value)
{
    slotEqSpeedChanged(value);
}

void KcGuiEngine::slotEqReverbChanged(int value)
{
    slotEqSpeedChanged(value);
}

int KcGuiEngine::bandFrequency(int band)
{
    return guitexts::bandFrequency(band);
}

int KcGuiEngine::equalizerSliderToIndex(int sliderId) const
{
    // The subtraction relies on the slider ids being consecutive: SkinIdSliderEqualizer1 gives 0
    // and SkinIdSliderEqualizer3 gives 2. An id outside the range also gives 0, the index of the
    // first band, so only the warning in the log tells the two apart.
    if (sliderId >= SkinIdSliderEqualizer1 && sliderId <= SkinIdSliderEqualizer18)
        return sliderId - SkinIdSliderEqualizer1;
    qCWarning(lcGui) << "KcGuiEngine::equalizerSliderToIndex: unknown slider";
    return 0;
}

void KcGuiEngine::showBandToolTip(QWidget *widget, int band, int value)
{
    showToolTip(widget, guitexts::bandToolTip(band, value));
}

void KcGuiEngine::showPreampToolTip(QWidget *widget, int value)
{
    showToolTip(widget, guitexts::preampToolTip(value));
}
