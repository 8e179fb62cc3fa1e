#ifndef KASOUNDENGINEPLUGIN_H
#define KASOUNDENGINEPLUGIN_H

// The sound-engine interface: one header compiled by
// the player and by every sound-engine plug-in, so the virtual table agrees by
// construction. Keep the order of the operations anyway: it is a contract.
//
// Threads: the player makes every call on its GUI thread, where the engine and
// its connector live. An engine may emit connector signals from other threads
// (stream creation, audio-library call-backs); the player connects them with
// automatic connections, so they arrive queued. The argument types must then be
// registered: call registerSoundEngineMetaTypes() before any engine runs.
//
// Failures: no operation throws. An operation that needs a stream and finds
// none answers false, 0 or nothing and changes nothing beyond the stored
// setting. User-visible failures arrive as connector error(QString).

#include "sdk/ketagname.h"
#include "sdk/kicustomizableplugin.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>
#include <QtPlugin>

#include <functional>

class KiPluginLoader;
class QIODevice;
class QWidget;

namespace sdk::library::audio
{
class KiAudioTagReader;
}

// The engine's state; plain int across the interface.
enum KePlaybackState {
    StateStopped = 1, // also the answer when no stream is open
    StatePlaying = 2,
    StatePaused = 3,
    StateStalled = 4 // a network stream plays but waits for data
};

// Units of length and position; plain int across the interface.
enum KePositionUnit {
    UnitBytes = 1,       // decoded bytes
    UnitSeconds = 2,     // whole seconds, fraction cut off
    UnitMilliseconds = 3 // milliseconds
};

// Effect bits; an engine's supported set is their union (BASS engine: 79).
enum KeSoundEffect {
    EffectChorus = 1,
    EffectDistortion = 2,
    EffectEcho = 4,
    EffectFlanger = 8,
    EffectPitch = 16,
    EffectRate = 32,
    EffectReverb = 64,
    EffectTempo = 128
};

// Spectrum size codes 1..7: code n is an FFT of 256 * 2^(n-1) samples giving
// 128 * 2^(n-1) magnitudes per channel (1 -> 128 ... 4 -> 1024 ... 7 -> 8192).
// The player asks for code 4. Engines answer false for a code outside 1..7.
enum KeFftSize {
    FftSize128 = 1,
    FftSize256 = 2,
    FftSize512 = 3,
    FftSize1024 = 4,
    FftSize2048 = 5,
    FftSize4096 = 6,
    FftSize8192 = 7
};

// Magnitudes per channel for a KeFftSize code; 0 for a code outside 1..7.
constexpr int fftValueCount(int code) noexcept
{
    return (code >= 1 && code <= 7) ? (128 << (code - 1)) : 0;
}

// The hand-over record carried from the outgoing engine to the incoming one on
// an engine switch. No engine gives the fields a meaning.
struct KcEngineTransferState {
    QString text1;
    QString text2;
    int value1 = 1;
    int value2 = 0;
    float value3 = 0.8f;

    bool operator==(const KcEngineTransferState &other) const = default;
};

// The internet-proxy record given to setProxy; the core engine fills it from
// the "Internet" settings group.
struct KcProxySettings {
    bool enabled = false; // "InternetConnectionType" is not 0
    QString server;       // "InternetProxyServer"
    int port = 8080;      // "InternetProxyPort"
    QString userName;     // "InternetProxyUsername"
    QString password;     // "InternetProxyPassword"
    QString userAgent;    // "InternetUserAgent"

    bool operator==(const KcProxySettings &other) const = default;
};

// The signal object of a sound engine, a member of KaSoundEnginePlugin. No
// slots, no properties. The player connects by the normalised texts
// "stateChanged(int)", "playNewTrack()", "streamInfoReceived(QMap<KeTagName,QString>)",
// "connecting()", "bufferingProgress(int)", "readyToPlay()", "error(QString)".
// Its meta-object lives in the shared sdk library.
class KcSoundEngineConnector : public QObject
{
    Q_OBJECT
public:
    explicit KcSoundEngineConnector(QObject *parent = nullptr);
    ~KcSoundEngineConnector() override;

Q_SIGNALS:
    // The KePlaybackState changed (play, pause, stop).
    void stateChanged(int state);
    // A newly opened stream started playing for the first time.
    void playNewTrack();
    // Tags of a network stream; may come from an audio-library thread.
    void streamInfoReceived(QMap<KeTagName, QString> data);
    // A network stream is being opened; may come from a worker thread.
    void connecting();
    // Fill level of a network stream's buffer, in percent.
    void bufferingProgress(int progress);
    // The opened stream can be played now.
    void readyToPlay();
    // A failure to show to the user.
    void error(QString errorText);
    // The running capture stopped writing its file (a full disk); reason is
    // the system's text. The capture stays held until stopCapture(), its
    // file complete with what was written. May come from an audio-library
    // thread, or from within stopCapture() itself.
    void captureFailed(QString reason);
    // The output device went away (unplugged, or its sound server ended),
    // told once per loss, or did not open again at play(); text says so to
    // the user. What plays goes on into nothing until the player stops it;
    // the next play() opens the device again.
    void outputLost(QString text);
    // The file being played stopped arriving, or did not answer when it was
    // opened: its disk or network share stopped answering. Told once; the
    // engine has stopped the stream. text says so to the user. The player
    // stops there, keeping the item current, rather than moving on to a
    // next file that likely lies on the same share.
    void sourceLost(QString text);
};

// Registers "QMap<KeTagName,QString>" and "Qt::HANDLE" with Qt's meta-type
// system. Idempotent and thread-safe; the core engine and playlist manager
// constructors call it, and so do engine tests (engines register nothing).
void registerSoundEngineMetaTypes();

// The sound-engine interface, kind 8. Abstract, not a QObject: an engine class
// derives from QObject first and KaSoundEnginePlugin second. The library owns
// the engine object; the player never deletes it. Inert until init().
//
// Calling order the player keeps: init first; setTransferState after init and
// after the extension loader is registered; transferState then release on the
// outgoing engine; open before play/pause/position; play only after
// readyToPlay(); poll every 33 ms.
class KaSoundEnginePlugin : public KiCustomizablePlugin
{
public:
    KaSoundEnginePlugin();
    ~KaSoundEnginePlugin() override;

    KaSoundEnginePlugin(const KaSoundEnginePlugin &) = delete;
    KaSoundEnginePlugin &operator=(const KaSoundEnginePlugin &) = delete;

    // 1-3
    // Opens the output device; false makes the player keep no engine.
    virtual bool init() = 0;
    // Closes the output device; on the outgoing engine and at shutdown.
    virtual bool release() = 0;
    // Puts one of the engine's settings pages back to defaults; false for a
    // page that is not this engine's.
    virtual bool resetSettingsWidget(QWidget *widget) = 0;

    // 4-8 devices
    // (device name, device number) of the usable output devices, the
    // silent one included.
    virtual QList<QPair<QString, int>> devices() = 0;
    virtual bool setDeviceByName(const QString &name) = 0;
    // Moves the output to that device (-1: the default one); what plays
    // goes on playing there.
    // False for a device that cannot be opened (the output stays).
    virtual bool setDevice(int number) = 0;
    virtual int device() = 0;
    virtual QString deviceName() = 0;

    // 9-18 transport
    // Starts opening a file path or a stream address ("http://", "https://",
    // "ftp://"); true only says that opening began. Readiness comes as
    // readyToPlay(). A failure shows as stateChanged(1) at the next poll,
    // then, for a file and for a stream in no known format, as error(text)
    // saying why.
    virtual bool open(const QString &location) = 0;
    // The last location given to open.
    virtual const QString &url() = 0;
    // Starts or resumes: emits stateChanged(2) and, once per opened location,
    // playNewTrack(). False without stream.
    virtual bool play() = 0;
    // Emits stateChanged(3) on success. False without stream.
    virtual bool pause() = 0;
    // Emits stateChanged(1) synchronously, also without stream, then stops and
    // frees the stream. The result is the library's stop result: false without
    // stream or after a natural end.
    virtual bool stop() = 0;
    virtual bool isOpened() = 0;
    // KePlaybackState; 1 without stream.
    virtual int state() = 0;
    // In a KePositionUnit; 0 without stream or for a unit outside 1..3; -1
    // (bytes, seconds) or -1000 (ms) for a stream the library already freed.
    virtual int length(int unit) = 0;
    virtual bool setPosition(int value, int unit) = 0;
    // As length: 0 without stream or for a bad unit; may answer -1 / -1000
    // for a stream freed at its natural end (the core engine's end-of-track test).
    virtual int position(int unit) = 0;

    // 19-24 volume
    // Without stream the value is stored and the result is false.
    virtual bool setMuted(bool muted) = 0;
    virtual bool isMuted() = 0;
    // 0 to 1.
    virtual bool setVolume(float volume) = 0;
    virtual float volume() = 0;
    // -1 full left to 1 full right.
    virtual bool setBalance(float balance) = 0;
    virtual float balance() = 0;

    // 25-31 equalizer: 18 bands, values -100..100; dB = v * 1.5 / 10 clamped
    // to -15..15.
    virtual void setEqualizerEnabled(bool enabled) = 0;
    virtual bool isEqualizerEnabled() = 0;
    // Exactly 18 values; another length answers false and changes nothing.
    virtual bool setEqualizer(const QList<int> &values) = 0;
    virtual QList<int> equalizer() = 0;
    // Band 0..17; other band numbers are ignored.
    virtual void setEqualizerBand(int band, int value) = 0;
    // 0 for a band outside 0..17.
    virtual int equalizerBand(int band) = 0;
    virtual void resetEqualizer() = 0;

    // 32-39 effects and fades
    // False and no change for an effect the engine does not support.
    virtual bool setEffectValue(int effect, int value) = 0;
    virtual int defaultEffectValue(int effect) = 0;
    virtual bool setEffectEnabled(int effect, bool enabled) = 0;
    // Union of the supported KeSoundEffect bits.
    virtual int supportedEffects() = 0;
    virtual void setSmoothVolumeChanging(bool smooth) = 0;
    virtual void setFadeIn(bool enabled, int milliseconds) = 0;
    // Pre-amplification on the equalizer scale.
    virtual int preamp() = 0;
    virtual bool setPreamp(int value) = 0;

    // 40-46 sound data: the caller provides the arrays. Engines never write
    // more than count / frames values, or fftValueCount(size) per array, and
    // answer false for a size outside 1..7.
    // (left, right) output level 0..100 each; (0, 0) when unreadable.
    virtual QPair<int, int> levels() = 0;
    virtual bool waveDataStereo16(int frames, short *left, short *right) = 0;
    virtual bool waveDataStereoFloat(int frames, float *left, float *right) = 0;
    virtual bool waveData16(int count, short *buffer) = 0;
    virtual bool waveDataFloat(int count, float *buffer) = 0;
    virtual bool spectrumStereo(int size, float *left, float *right) = 0;
    virtual bool spectrum(int size, float *buffer) = 0;

    // 47-55
    // A new loader for kind-16 extensions, owned by the caller; or null.
    virtual KiPluginLoader *createExtensionLoader() = 0;
    // Records what plays into the device; false when it is null, not a QFile
    // (check with qobject_cast<QFile*>) or not open/writable.
    virtual bool startCapture(QIODevice *device) = 0;
    // False when no capture runs.
    virtual bool stopCapture() = 0;
    virtual bool isCapturing() = 0;
    // The engine's tag reader, owned by the engine; may be null.
    virtual sdk::library::audio::KiAudioTagReader *tagReader() = 0;
    // Periodic work on the GUI thread, every 33 ms.
    virtual void poll() = 0;
    virtual void setChannelsInversion(bool inverted) = 0;
    // (patterns separated by ";", description) pairs.
    virtual const QList<QPair<QString, QString>> &supportedFormats() = 0;
    virtual bool setProxy(const KcProxySettings &proxy) = 0;

    // 56-57, implemented here: store the record / answer a copy.
    virtual void setTransferState(const KcEngineTransferState &state);
    virtual KcEngineTransferState transferState();

    // Not virtual. How the player decodes 8-bit text of no declared code
    // page (its encoding vote over the detector plug-ins, as for ID3v1
    // text); the player sets it when the engine becomes active.
    using TextDecoder = std::function<QString(const char *text, int length)>;
    void setTextDecoder(const TextDecoder &decoder);
    // Text an engine receives without a declared encoding (a station's
    // titles): valid UTF-8 as it is, other bytes through the text decoder,
    // or as ISO-8859-1 without one. Any thread.
    QString decodeText(const QByteArray &text) const;

private:
    KcEngineTransferState m_transferState;
    TextDecoder m_textDecoder;
    mutable QMutex m_textDecoderLock;

public:
    // The engine's signal object; the player reaches it as a member.
    KcSoundEngineConnector connector;
};

#define KaSoundEnginePlugin_iid "Kestrella.Plugins.KaSoundEnginePlugin/1.0"
Q_DECLARE_INTERFACE(KaSoundEnginePlugin, KaSoundEnginePlugin_iid)

#endif // KASOUNDENGINEPLUGIN_H
