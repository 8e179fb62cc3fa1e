/*
 * Plays one file or station at a time through the BASS library and reports to the player through
 * connector. open() starts a KcCreateStreamThread; its answer arrives in onStreamCreated() or
 * onStreamError(), and play() can work only after the former. m_generation, raised by open(),
 * stop() and release(), marks answers that came too late. Errors are only stored when they arrive;
 * poll(), which has to be called regularly, tells the player of them and watches for lost outputs,
 * failed stations and silent files. Volume, balance, equalizer, effects and channel swap are kept
 * here or in members and put on each new stream.
 */
#include "plugins/bassengine/kcbasssoundengine.h"

#include "platform/audio/kcaudio.h"
#include "platform/audio/kcaudioformats.h"
#include "platform/audio/net/kcaudionet.h"
#include "plugins/bassengine/kcbassbuffering.h"
#include "plugins/bassengine/kcbassenginelog.h"
#include "plugins/bassengine/kcbassextensionloader.h"
#include "plugins/bassengine/kcbassfilefailure.h"
#include "plugins/bassengine/kcbasssettings.h"
#include "plugins/bassengine/kcbasssettingswidget.h"
#include "plugins/bassengine/kcbasssounddata.h"
#include "plugins/bassengine/kcbassstationfailure.h"
#include "plugins/bassengine/kcbassstreamtags.h"
#include "plugins/bassengine/kcbassversion.h"
#include "plugins/bassengine/kccreatestreamthread.h"
#include "sdk/kcstreamaddress.h"
#include "sdk/keplugintype.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QPixmap>

#include <cmath>
#include <utility>

namespace
{
// Length of the volume slide in milliseconds when smooth changing is on.
constexpr int kSmoothVolumeMs = 500;

HSTREAM handleFrom(Qt::HANDLE stream)
{
    // The way over quintptr is needed because a 64-bit pointer cannot be cast directly to the
    // 32-bit stream handle.
    return HSTREAM(reinterpret_cast<quintptr>(stream));
}
} // namespace

KcBassSoundEngine::KcBassSoundEngine(QObject *parent) : QObject(parent), m_settings(new KcBassSettings)
{
    // Called before any stored settings arrive, so the record starts from what the library
    // answers.
    m_settings->loadDefaults();
    m_info.type = PluginTypeSoundEngine;
    m_info.uuid = QUuid(QStringLiteral("6e4a1693-9b66-4d9d-8002-acb91caadef0"));
    // Untranslated: the player shows it in the language of the moment.
    m_info.name = QString::fromLatin1(QT_TR_NOOP("Bass engine"));
    m_info.description = QString::fromLatin1(QT_TR_NOOP("The powerful sound engine from the un4seen"));
    m_info.version = QStringLiteral("1.0");
    m_info.vendor = QStringLiteral("un4seen");
    // A QPixmap needs a QGuiApplication; under a plain QCoreApplication the engine goes without
    // pictures.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_info.icon = QPixmap(QStringLiteral(":/BassLogo.png"));
        m_info.image = m_info.icon;
    }
    if (const DWORD version = BASS_GetVersion())
        m_info.version = bassVersionText(version);

    for (const KcAudioFormat &format : kcAudioFormats())
        m_formats << qMakePair(QString::fromStdString(format.patterns),
                               QString::fromStdString(format.description));
}

KcBassSoundEngine::~KcBassSoundEngine()
{
    // Only the settings record is given up here; freeing the library and waiting for the creation
    // threads is the work of release().
    delete m_settings;
}

QWidget *KcBassSoundEngine::createSettingsWidget()
{
    return new KcBassSettingsWidget(m_settings);
}

bool KcBassSoundEngine::restoreSettings(const QByteArray &data)
{
    QDataStream stream(data);
    m_settings->load(stream);
    // Runs even when load() took nothing from the data; the library then gets the values the
    // record already held.
    m_settings->apply();
    return true;
}

bool KcBassSoundEngine::applySettingsWidget(QWidget *widget)
{
    // The values reach the library with the next restoreSettings.
    if (auto *page = qobject_cast<KcBassSettingsWidget *>(widget))
        page->saveToSettings();
    return false;
}

QByteArray KcBassSoundEngine::saveSettings()
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    m_settings->save(stream);
    return data;
}

bool KcBassSoundEngine::resetSettingsWidget(QWidget *widget)
{
    // A widget that is not this engine's page gives a null pointer and the answer false.
    auto *page = qobject_cast<KcBassSettingsWidget *>(widget);
    if (!page)
        return false;
    page->resetToDefaults();
    return true;
}

void KcBassSoundEngine::logBassError()
{
    // The library keeps only the code of the latest call in the calling thread, so this has to run
    // directly after the call that failed.
    qCWarning(lcBassEngine).noquote() << QStringLiteral("BASS Error. Code = %1").arg(BASS_ErrorGetCode());
}

bool KcBassSoundEngine::init()
{
    if (!BASS_Init(m_device, 44100, 0, nullptr, nullptr)) {
        logBassError();
        return false;
    }
    // Device 0 is the library's silent "No sound" device. The warning is left out when a device
    // was asked for by number or KC_AUDIO_DEVICE is set.
    if (m_device == -1 && BASS_GetDevice() == 0 && !qEnvironmentVariableIsSet("KC_AUDIO_DEVICE"))
        qCWarning(lcBassEngine)
            << "KcBassSoundEngine::init: no sound output found, playing on the \"No sound\" device";
    // Lets the library follow playlist addresses to the stream they name.
    BASS_SetConfig(BASS_CONFIG_NET_PLAYLIST, 1);
    // Makes the library pass 32-bit float samples to DSP callbacks whatever the stream's format;
    // swapChannelsDsp() relies on it.
    BASS_SetConfig(BASS_CONFIG_FLOATDSP, 1);
    BASS_SetConfigPtr(BASS_CONFIG_NET_PROXY, KcBassSettings::proxyBuffer());
    bassInitialised = true;
    return true;
}

bool KcBassSoundEngine::release()
{
    // Freeing the library aborts the creations still connecting; then each
    // creation thread ends at once and is waited for, so none outlives the
    // engine. What they still report belongs to no open().
    ++m_generation;
    if (bassInitialised && !BASS_Free())
        logBassError();
    bassInitialised = false;
    for (const QPointer<KcCreateStreamThread> &thread : std::as_const(m_streamThreads)) {
        if (thread)
            thread->wait();
    }
    m_stream = 0;
    m_swapDsp = 0;
    return true;
}

QList<QPair<QString, int>> KcBassSoundEngine::devices()
{
    QList<QPair<QString, int>> list;
    BASS_DEVICEINFO info{};
    // The library refuses the first number past its last device, which ends the loop. Disabled
    // devices are skipped but numbers are kept: with device 1 disabled the list holds 0 and 2, so
    // a list position is not a device number.
    for (DWORD number = 0; BASS_GetDeviceInfo(number, &info); ++number) {
        const QString deviceName = QString::fromLocal8Bit(info.name);
        if (info.flags & BASS_DEVICE_ENABLED)
            list << qMakePair(deviceName, int(number));
    }
    return list;
}

bool KcBassSoundEngine::setDeviceByName(const QString &name)
{
    const QList<QPair<QString, int>> list = devices();
    for (const auto &entry : list) {
        // When several devices share a name, the first enabled one is taken.
        if (entry.first == name)
            return setDevice(entry.second);
    }
    return false;
}

bool KcBassSoundEngine::setDevice(int number)
{
    // The streams move with the output and go on playing; -1 is the
    // default device.
    if (number < -1 || !kcMoveOutput(DWORD(number))) {
        logBassError();
        return false;
    }
    // Allows tellOutputLost() to speak again if the new output goes away too.
    m_outputLostTold = false;
    return true;
}

int KcBassSoundEngine::device()
{
    return int(BASS_GetDevice());
}

QString KcBassSoundEngine::deviceName()
{
    BASS_DEVICEINFO info{};
    if (!BASS_GetDeviceInfo(BASS_GetDevice(), &info))
        return QString();
    return QString::fromUtf8(info.name);
}

// True means only that creation has begun: isOpened() stays false until onStreamCreated() has run,
// and a failure comes out later through poll().
bool KcBassSoundEngine::open(const QString &location)
{
    m_location = location;
    m_locationIsUrl = KcStreamAddress::isAddress(location);
    // A paused or still playing stream is replaced: free it with its decoder
    // and file. One that ended or stopped was freed already.
    if (m_stream)
        BASS_StreamFree(m_stream);
    m_stream = 0;
    m_swapDsp = 0;
    m_closedAfterPlaying.invalidate();
    m_equalizer.forgetHandles();
    ++m_generation;
    // A station still connecting or being probed is no longer wanted.
    interruptStreamThreads();
    auto *thread = new KcCreateStreamThread(location, &connector);
    thread->setGeneration(m_generation);
    connect(thread, &KcCreateStreamThread::signalStreamCreated, this, &KcBassSoundEngine::onStreamCreated);
    connect(thread, &KcCreateStreamThread::signalError, this, &KcBassSoundEngine::onStreamError);
    // The thread object deletes itself after it ends; the QPointer in m_streamThreads then turns
    // null and is swept out on a later call.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_streamThreads.removeAll(nullptr);
    m_streamThreads << thread;
    thread->start();
    return true;
}

const QString &KcBassSoundEngine::url()
{
    return m_location;
}

void KcBassSoundEngine::interruptStreamThreads()
{
    // Sweeping out the null entries first is what lets the loop use each pointer unchecked.
    m_streamThreads.removeAll(nullptr);
    for (const QPointer<KcCreateStreamThread> &thread : std::as_const(m_streamThreads))
        thread->requestInterruption();
    kcAbortUrlCreations();
}

// Tells whether an answer belongs to the latest request. If open() for A made generation 5 and
// open() for B made 6, a late answer from A carries 5 and is dropped. A sender that is no creation
// thread, or is gone, counts as late too.
bool KcBassSoundEngine::isCurrent(QObject *streamThread) const
{
    const auto *thread = qobject_cast<KcCreateStreamThread *>(streamThread);
    return thread && thread->generation() == m_generation;
}

void KcBassSoundEngine::onStreamCreated(Qt::HANDLE stream, bool isUrl)
{
    if (!isCurrent(sender())) {
        // Nobody else holds a late stream, so it is freed here or it would stay in the library.
        BASS_StreamFree(handleFrom(stream));
        return;
    }
    m_stream = handleFrom(stream);
    if (!m_stream) {
        logBassError();
        return;
    }
    if (isUrl) {
        // The callback gets this pointer back as void, so it has to cast to the very base type
        // named here; another type could mean another address.
        BASS_ChannelSetSync(m_stream, BASS_SYNC_META, 0, &KcBassStreamTags::readStreamTags,
                            static_cast<KaSoundEnginePlugin *>(this));
        BASS_ChannelSetSync(m_stream, BASS_SYNC_DOWNLOAD, 0, &KcBassStreamTags::downloadEnded, nullptr);
        tagsPending = true;
    }
    // A new stream knows nothing of the sound settings made so far. Passing m_balance back through
    // its setter is how the stored balance reaches the stream; equalizer, effects and preamp
    // follow from their own stores.
    setBalance(m_balance);
    m_equalizer.applyEqualizer(m_stream);
    m_effects.reapplyEffects(m_stream);
    m_equalizer.applyPreamp(m_stream);
    if (m_channelsInverted)
        attachSwapDsp();
    // Stays set until the first successful play(). endFailedStation() reads it as a sign that the
    // station has not played yet.
    newTrackPending = true;
    // A file can play at once. A station is instead handed to KcBassBuffering by poll() for as
    // long as it is neither playing nor paused.
    if (!isUrl)
        Q_EMIT connector.readyToPlay();
}

void KcBassSoundEngine::onStreamError(int code)
{
    if (!isCurrent(sender()))
        return;
    // The failure itself reaches the log once, with its reason, when the
    // player is told of it.
    qCDebug(lcBassEngine).noquote()
        << QStringLiteral("KcBassSoundEngine::onStreamError: BASS Error. Code = %1").arg(code);
    // Only stored here, together with the reason and HTTP status, for the next poll() to report.
    // The thread is asked now because it is deleted once it has finished.
    errorCode = code;
    const auto *thread = static_cast<KcCreateStreamThread *>(sender());
    m_failure = thread->failure();
    m_httpStatus = thread->httpStatus();
}

bool KcBassSoundEngine::play()
{
    if (!m_stream)
        return false;
    // A device that went away is opened again before anything is played; if that fails the player
    // is told on each attempt, and the stream is kept for a later try.
    if (kcOutputLost()) {
        if (!kcReopenOutput()) {
            logBassError();
            Q_EMIT connector.outputLost(tr("The sound device \"%1\" cannot be opened").arg(deviceName()));
            return false;
        }
        m_outputLostTold = false;
    }
    // The volume is set before the stream plays: a fade-in runs from the
    // first sample played, however late this thread gets to it.
    const float target = m_muted ? 0.0f : m_volume;
    // The fade applies only to a start from standstill; resuming after a pause goes straight to
    // the target. If the volume cannot be set to 0, the target is set directly as well. A negative
    // fade time counts as 0.
    if (m_fadeInEnabled && state() == StateStopped &&
        BASS_ChannelSetAttribute(m_stream, BASS_ATTRIB_VOL, 0.0f))
        BASS_ChannelSlideAttribute(m_stream, BASS_ATTRIB_VOL, target, DWORD(std::max(0, m_fadeInTime)));
    else
        BASS_ChannelSetAttribute(m_stream, BASS_ATTRIB_VOL, target);
    if (!BASS_ChannelPlay(m_stream, 0))
        return false;
    Q_EMIT connector.stateChanged(StatePlaying);
    // Announces a track once, so resuming does not repeat it; a failed start leaves the flag set
    // for the next try.
    if (newTrackPending) {
        newTrackPending = false;
        Q_EMIT connector.playNewTrack();
    }
    return true;
}

bool KcBassSoundEngine::pause()
{
    if (!m_stream || !BASS_ChannelPause(m_stream))
        return false;
    Q_EMIT connector.stateChanged(StatePaused);
    return true;
}

bool KcBassSoundEngine::stop()
{
    // A stream still being created belongs to what is stopped now: a
    // station still connecting or being probed gives up at once.
    ++m_generation;
    interruptStreamThreads();
    // A failure of what is stopped now is no longer reported.
    errorCode = 0;
    // Sent even when no stream is held, for instance when a station is stopped while still
    // connecting; the answer is then false.
    Q_EMIT connector.stateChanged(StateStopped);
    // The handler may have stopped or opened again: act on the stream held now.
    if (!m_stream)
        return false;
    const bool stopped = BASS_ChannelStop(m_stream);
    m_stream = 0;
    m_swapDsp = 0;
    m_closedAfterPlaying.invalidate();
    return stopped;
}

bool KcBassSoundEngine::isOpened()
{
    return m_stream != 0;
}

int KcBassSoundEngine::state()
{
    if (!m_stream)
        return StateStopped;
    switch (BASS_ChannelIsActive(m_stream)) {
    case BASS_ACTIVE_PLAYING:
        return StatePlaying;
    case BASS_ACTIVE_STALLED:
        return StateStalled;
    case BASS_ACTIVE_PAUSED:
        return StatePaused;
    // Whatever else the library reports, a handle it no longer knows included, counts as stopped.
    default:
        return StateStopped;
    }
}

int KcBassSoundEngine::bytesToUnit(quint64 bytes, int unit) const
{
    switch (unit) {
    case UnitBytes:
        // Only the low 32 bits survive, so byte positions from 4 GiB on wrap around.
        return int(quint32(bytes));
    case UnitSeconds:
        // Fractions are cut off: 264600 bytes of 16-bit stereo at 44100 Hz are 1.5 seconds, giving
        // 1 here and 1500 in milliseconds.
        return int(BASS_ChannelBytes2Seconds(m_stream, bytes));
    case UnitMilliseconds:
        return int(BASS_ChannelBytes2Seconds(m_stream, bytes) * 1000);
    default:
        return 0;
    }
}

int KcBassSoundEngine::length(int unit)
{
    return m_stream ? bytesToUnit(BASS_ChannelGetLength(m_stream, BASS_POS_BYTE), unit) : 0;
}

int KcBassSoundEngine::position(int unit)
{
    return m_stream ? bytesToUnit(BASS_ChannelGetPosition(m_stream, BASS_POS_BYTE), unit) : 0;
}

bool KcBassSoundEngine::setPosition(int value, int unit)
{
    if (!m_stream)
        return false;
    const quint32 target = quint32(value);
    QWORD bytes = 0;
    switch (unit) {
    case UnitBytes:
        bytes = target;
        break;
    case UnitSeconds:
        bytes = BASS_ChannelSeconds2Bytes(m_stream, target);
        break;
    case UnitMilliseconds:
        // Dividing by 1000.0 keeps the fraction: 1500 becomes 1.5 seconds, where an integer
        // division would seek to 1.
        bytes = BASS_ChannelSeconds2Bytes(m_stream, target / 1000.0);
        break;
    default:
        return false;
    }
    return BASS_ChannelSetPosition(m_stream, bytes, BASS_POS_BYTE);
}

bool KcBassSoundEngine::applyVolume(float target)
{
    // Needs a stream, which setVolume() checks first. With a slide the call returns at once while
    // the library moves the volume.
    if (m_smoothVolume)
        return BASS_ChannelSlideAttribute(m_stream, BASS_ATTRIB_VOL, target, kSmoothVolumeMs);
    return BASS_ChannelSetAttribute(m_stream, BASS_ATTRIB_VOL, target);
}

bool KcBassSoundEngine::setMuted(bool muted)
{
    m_muted = muted;
    // Muting leaves m_volume alone, so unmuting returns to the former volume, and a volume set
    // while muted is kept for later.
    return setVolume(m_volume);
}

bool KcBassSoundEngine::isMuted()
{
    return m_muted;
}

bool KcBassSoundEngine::setVolume(float volume)
{
    m_volume = volume;
    // False means only that no stream took the value; it is stored, and play() puts it on the next
    // one.
    if (!m_stream)
        return false;
    return applyVolume(m_muted ? 0.0f : m_volume);
}

float KcBassSoundEngine::volume()
{
    return m_volume;
}

bool KcBassSoundEngine::setBalance(float balance)
{
    m_balance = balance;
    return m_stream && BASS_ChannelSetAttribute(m_stream, BASS_ATTRIB_PAN, balance);
}

float KcBassSoundEngine::balance()
{
    return m_balance;
}

void KcBassSoundEngine::setEqualizerEnabled(bool enabled)
{
    // The equalizer is told the current stream with each change. That is 0 when nothing is open;
    // onStreamCreated() has the stored values applied once there is a stream.
    m_equalizer.setEnabled(enabled, m_stream);
}

bool KcBassSoundEngine::isEqualizerEnabled()
{
    return m_equalizer.isEnabled();
}

bool KcBassSoundEngine::setEqualizer(const QList<int> &values)
{
    return m_equalizer.setEqualizer(values, m_stream);
}

QList<int> KcBassSoundEngine::equalizer()
{
    return m_equalizer.equalizer();
}

void KcBassSoundEngine::setEqualizerBand(int band, int value)
{
    m_equalizer.setBand(band, value, m_stream);
}

int KcBassSoundEngine::equalizerBand(int band)
{
    return m_equalizer.band(band);
}

void KcBassSoundEngine::resetEqualizer()
{
    // Goes band by band through the normal setter, so a playing stream follows; the preamp is not
    // reset.
    for (int band = 0; band < KcBassEqualizer::BandCount; ++band)
        setEqualizerBand(band, 0);
}

bool KcBassSoundEngine::setEffectValue(int effect, int value)
{
    return m_effects.setEffectValue(effect, value, m_stream);
}

int KcBassSoundEngine::defaultEffectValue(int effect)
{
    return m_effects.defaultEffectValue(effect);
}

bool KcBassSoundEngine::setEffectEnabled(int effect, bool enabled)
{
    return m_effects.setEffectEnabled(effect, enabled, m_stream);
}

int KcBassSoundEngine::supportedEffects()
{
    return KcBassEffects::Supported;
}

void KcBassSoundEngine::setSmoothVolumeChanging(bool smooth)
{
    m_smoothVolume = smooth;
}

void KcBassSoundEngine::setFadeIn(bool enabled, int milliseconds)
{
    // Both values are read by the next play(); a stream already playing is not affected.
    m_fadeInEnabled = enabled;
    m_fadeInTime = milliseconds;
}

int KcBassSoundEngine::preamp()
{
    return m_equalizer.preamp();
}

bool KcBassSoundEngine::setPreamp(int value)
{
    return m_equalizer.setPreamp(value, m_stream);
}

QPair<int, int> KcBassSoundEngine::levels()
{
    // Without a stream the handle is 0, which the library refuses, so this gives (0, 0) and the
    // calls below give false.
    return KcBassSoundData::levels(m_stream);
}

bool KcBassSoundEngine::waveDataStereo16(int frames, short *left, short *right)
{
    return KcBassSoundData::waveDataStereo16(m_stream, frames, left, right);
}

bool KcBassSoundEngine::waveDataStereoFloat(int frames, float *left, float *right)
{
    return KcBassSoundData::waveDataStereoFloat(m_stream, frames, left, right);
}

bool KcBassSoundEngine::waveData16(int count, short *buffer)
{
    return KcBassSoundData::waveData16(m_stream, count, buffer);
}

bool KcBassSoundEngine::waveDataFloat(int count, float *buffer)
{
    return KcBassSoundData::waveDataFloat(m_stream, count, buffer);
}

bool KcBassSoundEngine::spectrumStereo(int size, float *left, float *right)
{
    return KcBassSoundData::spectrumStereo(m_stream, size, left, right);
}

bool KcBassSoundEngine::spectrum(int size, float *buffer)
{
    return KcBassSoundData::spectrum(m_stream, size, buffer);
}

KiPluginLoader *KcBassSoundEngine::createExtensionLoader()
{
    // Each call makes a fresh loader with nothing loaded, which the caller takes over.
    return new KcBassExtensionLoader;
}

bool KcBassSoundEngine::startCapture(QIODevice *device)
{
    return m_capture.start(device, m_stream, bassInitialised);
}

bool KcBassSoundEngine::stopCapture()
{
    return m_capture.stop(m_stream);
}

bool KcBassSoundEngine::isCapturing()
{
    return m_capture.isCapturing();
}

sdk::library::audio::KiAudioTagReader *KcBassSoundEngine::tagReader()
{
    // Points at a member: it lives as long as the engine and must not be deleted by the caller.
    return &m_tagReader;
}

void KcBassSoundEngine::poll()
{
    // The tick in which a loss is first told does nothing else; a stored error waits for the next
    // one.
    if (tellOutputLost())
        return;
    if (errorCode != 0) {
        // The code is taken out before stop(), which clears errorCode and would lose the reason.
        const int code = std::exchange(errorCode, 0);
        stop();
        // A location that does not open is always explained: the player
        // moves on from a file, and names a station's failure.
        if (m_locationIsUrl)
            KcBassStationFailure::report(m_location, m_failure, m_httpStatus, connector);
        else if (code == BASS_ERROR_TIMEOUT)
            KcBassFileFailure::report(m_location, -1, connector);
        else if (code == BASS_ERROR_FILEFORM)
            Q_EMIT connector.error(tr("Unsupported file format"));
        else
            Q_EMIT connector.error(code == BASS_ERROR_FILEOPEN
                                       ? tr("The file cannot be opened")
                                       : tr("The file cannot be read (error %1)").arg(code));
    }
    // The stream is tested again here and below, because stop() in an earlier step clears it.
    if (m_stream && !m_locationIsUrl)
        endSilentFile();
    if (m_stream && m_locationIsUrl && !endFailedStation()) {
        const int current = state();
        if (current != StatePlaying && current != StatePaused)
            KcBassBuffering::report(m_stream, connector);
    }
    // Stream tags are announced once per station, after the checks above, so a station that was
    // just ended announces none.
    if (std::exchange(tagsPending, false) && m_stream)
        KcBassStreamTags::announceStream(m_stream, static_cast<KaSoundEnginePlugin *>(this));
}

bool KcBassSoundEngine::tellOutputLost()
{
    // True just once per loss: the flag holds back later ticks until setDevice() or a reopening in
    // play() clears it.
    if (m_outputLostTold || !bassInitialised || !kcOutputLost())
        return false;
    m_outputLostTold = true;
    const QString name = deviceName();
    qCWarning(lcBassEngine).noquote()
        << QStringLiteral("KcBassSoundEngine::poll: the output device \"%1\" went away").arg(name);
    Q_EMIT connector.outputLost(tr("The sound device \"%1\" went away").arg(name));
    return true;
}

bool KcBassSoundEngine::endFailedStation()
{
    // A station that stopped sending (or broke off) plays what it holds; it
    // has failed once it stalls, or when it never started.
    KcUrlFailure failure = kcUrlStreamFailure(m_stream);
    // A station that closed before its first play() has nothing to play out and fails at once.
    bool failed = failure == KcUrlFailure::Closed && newTrackPending;
    if (failure == KcUrlFailure::Stalled || failure == KcUrlFailure::NotAudio) {
        const int current = state();
        // A stalled source may still have sound in its buffer, so the failure waits until playback
        // has run dry. A paused station is therefore not ended by this test.
        failed = current == StateStalled || current == StateStopped;
    }
    // One that closed its stream after it played plays out what it holds,
    // for the data-wait time at most (a pause does not count), and has then
    // failed as well. The library frees a stream that played out, which
    // then tells no failure any more: a played station whose stream is gone
    // closed it, whether or not a tick saw the close before.
    const bool played = !newTrackPending;
    // Starts at the first tick that sees the close and is not restarted by later ones; open() and
    // stop() invalidate it.
    if (played && failure == KcUrlFailure::Closed && !m_closedAfterPlaying.isValid())
        m_closedAfterPlaying.start();
    // The library answers -1 for the position of a handle it no longer knows, which is how a freed
    // stream shows itself.
    const bool playedOut = played && BASS_ChannelGetPosition(m_stream, BASS_POS_BYTE) == QWORD(-1);
    // With the default time of 10000, a station seen closed is ended at the first tick 10 seconds
    // later, unless it is paused at that moment.
    const bool waitedOut = m_closedAfterPlaying.isValid() && state() != StatePaused &&
                           m_closedAfterPlaying.elapsed() >= m_settings->netReadTimeout;
    const bool closedAfterPlaying = playedOut || waitedOut;
    if (closedAfterPlaying) {
        failure = KcUrlFailure::Closed;
        failed = true;
    }
    if (!failed)
        return false;
    stop();
    KcBassStationFailure::report(m_location, failure, 0, connector, closedAfterPlaying);
    return true;
}

void KcBassSoundEngine::endSilentFile()
{
    // Its reader waits in the kernel, where nothing ends it: the stream is
    // freed without waiting for it, and the reader is left to end whenever
    // the share answers. A data wait of 0 waits for ever.
    const int dataWait = m_settings->netReadTimeout;
    // Has to be read before stop(), which clears m_stream. With a data wait of 10000, a read that
    // has hung for 9999 ms goes on and one of 10000 ms ends the file.
    const DWORD waited = kcFileReadWaitMs(m_stream);
    if (dataWait <= 0 || waited < DWORD(dataWait))
        return;
    stop();
    KcBassFileFailure::report(m_location, waited, connector);
}

// Swaps the first two channels in place and leaves the others alone. The library calls it during
// playback, so it works on its arguments only and touches no engine state. With six channels, 48
// bytes are 48 / 4 / 6 = 2 frames, and samples 0 and 1 and then 6 and 7 change places. Mono, or an
// unknown channel count of 0, passes unchanged.
void KcBassSoundEngine::swapChannelsDsp(quint32, quint32, void *buffer, quint32 length, void *user)
{
    const auto channels = quintptr(user);
    if (!buffer || length == 0 || channels < 2)
        return;
    auto *samples = static_cast<float *>(buffer);
    const quint32 frames = length / sizeof(float) / channels;
    for (quint32 frame = 0; frame < frames; ++frame)
        std::swap(samples[frame * channels], samples[frame * channels + 1]);
}

void KcBassSoundEngine::attachSwapDsp()
{
    BASS_CHANNELINFO info{};
    const quintptr channels = BASS_ChannelGetInfo(m_stream, &info) ? info.chans : 0;
    // The channel count itself travels in the user pointer, so the callback need not ask the
    // library or own any memory. Priority 1 runs it before DSPs of priority 0.
    m_swapDsp = BASS_ChannelSetDSP(m_stream, &KcBassSoundEngine::swapChannelsDsp,
                                   reinterpret_cast<void *>(channels), 1);
}

void KcBassSoundEngine::setChannelsInversion(bool inverted)
{
    // Leaving early on an unchanged value keeps a second swap from being attached, which would
    // undo the first.
    if (inverted == m_channelsInverted)
        return;
    m_channelsInverted = inverted;
    if (!m_stream)
        return;
    if (m_swapDsp) {
        BASS_ChannelRemoveDSP(m_stream, m_swapDsp);
        m_swapDsp = 0;
    }
    if (inverted)
        attachSwapDsp();
}

const QList<QPair<QString, QString>> &KcBassSoundEngine::supportedFormats()
{
    // The engine's own list, filled once in the constructor; formats of add-ons are listed by
    // their extensions.
    return m_formats;
}

bool KcBassSoundEngine::setProxy(const KcProxySettings &proxy)
{
    return m_settings->setProxy(proxy);
}
