#ifndef KCBASSSOUNDENGINE_H
#define KCBASSSOUNDENGINE_H

#include "platform/audio/net/kcaudionet.h"
#include "plugins/bassengine/kcbasscapture.h"
#include "plugins/bassengine/kcbasseffects.h"
#include "plugins/bassengine/kcbassequalizer.h"
#include "plugins/bassengine/kcbasstagreader.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/kcpluginidentity.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class KcBassSettings;
class KcCreateStreamThread;

// The sound engine over our audio library (platform/audio): files open on a
// KcCreateStreamThread each and play on the library's output device.
//
// A station that fails, at creation or later (it stops sending, or ends
// before it could play), is stopped by poll(), which emits error() with the
// reason and logs one warning line naming it (KcBassStationFailure). A
// file whose disk or network share stops answering, while it is opened or
// once its reader has waited the same data wait in one read, is stopped and
// told the same way in the connector's sourceLost() (KcBassFileFailure); its
// reader, stuck in the kernel, is never waited for.
//
// An output device that goes away is told by poll() once, in the
// connector's outputLost() with one warning line; play() opens it again,
// and tells the loss again when it does not open.
//
// Threads: every operation and both slots run on the GUI thread. Stream
// threads report through queued signals; each open() and stop() starts a new
// generation, and a stream or error of an older generation is freed or
// dropped, so a late result never replaces what the user chose since.
class KcBassSoundEngine : public QObject, public KaSoundEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KaSoundEnginePlugin_iid)
    Q_INTERFACES(KaSoundEnginePlugin)

public:
    explicit KcBassSoundEngine(QObject *parent = nullptr);
    ~KcBassSoundEngine() override;

    KC_PLUGIN_IDENTITY(m_info)

    QWidget *createSettingsWidget() override;
    bool restoreSettings(const QByteArray &data) override;
    bool applySettingsWidget(QWidget *widget) override;
    QByteArray saveSettings() override;

    bool init() override;
    bool release() override;
    bool resetSettingsWidget(QWidget *widget) override;

    QList<QPair<QString, int>> devices() override;
    bool setDeviceByName(const QString &name) override;
    bool setDevice(int number) override;
    int device() override;
    QString deviceName() override;

    bool open(const QString &location) override;
    const QString &url() override;
    bool play() override;
    bool pause() override;
    bool stop() override;
    bool isOpened() override;
    int state() override;
    int length(int unit) override;
    bool setPosition(int value, int unit) override;
    int position(int unit) override;

    bool setMuted(bool muted) override;
    bool isMuted() override;
    bool setVolume(float volume) override;
    float volume() override;
    bool setBalance(float balance) override;
    float balance() override;

    void setEqualizerEnabled(bool enabled) override;
    bool isEqualizerEnabled() override;
    bool setEqualizer(const QList<int> &values) override;
    QList<int> equalizer() override;
    void setEqualizerBand(int band, int value) override;
    int equalizerBand(int band) override;
    void resetEqualizer() override;

    bool setEffectValue(int effect, int value) override;
    int defaultEffectValue(int effect) override;
    bool setEffectEnabled(int effect, bool enabled) override;
    int supportedEffects() override;
    void setSmoothVolumeChanging(bool smooth) override;
    void setFadeIn(bool enabled, int milliseconds) override;
    int preamp() override;
    bool setPreamp(int value) override;

    QPair<int, int> levels() override;
    bool waveDataStereo16(int frames, short *left, short *right) override;
    bool waveDataStereoFloat(int frames, float *left, float *right) override;
    bool waveData16(int count, short *buffer) override;
    bool waveDataFloat(int count, float *buffer) override;
    bool spectrumStereo(int size, float *left, float *right) override;
    bool spectrum(int size, float *buffer) override;

    KiPluginLoader *createExtensionLoader() override;
    bool startCapture(QIODevice *device) override;
    bool stopCapture() override;
    bool isCapturing() override;
    sdk::library::audio::KiAudioTagReader *tagReader() override;
    void poll() override;
    void setChannelsInversion(bool inverted) override;
    const QList<QPair<QString, QString>> &supportedFormats() override;
    bool setProxy(const KcProxySettings &proxy) override;

private Q_SLOTS:
    void onStreamCreated(Qt::HANDLE stream, bool isUrl);
    void onStreamError(int errorCode);

private:
    // The DSP procedure exchanging left and right; user is the channel count.
    static void swapChannelsDsp(quint32 handle, quint32 channel, void *buffer, quint32 length, void *user);
    static void logBassError();
    int bytesToUnit(quint64 bytes, int unit) const;
    bool applyVolume(float target);
    void attachSwapDsp();
    bool isCurrent(QObject *streamThread) const;
    // Asks every stream thread still running to give up before it connects.
    void interruptStreamThreads();
    // Stops and reports a station whose download stopped, ended before it
    // could play, or ended after it played and has played out (or waited
    // the data-wait time); false when it goes on.
    bool endFailedStation();
    // Stops a file whose reader has waited past the data wait in one read,
    // and tells it (KcBassFileFailure).
    void endSilentFile();
    // Tells the player that the output device went away; false when it
    // has not, or was told already.
    bool tellOutputLost();

    KcPluginInfo m_info;
    KcBassSettings *m_settings; // owned
    KcBassTagReader m_tagReader;
    QList<QPair<QString, QString>> m_formats;
    int m_device = -1;
    QString m_location;
    // m_location names a network stream; set by open(), read on every tick.
    bool m_locationIsUrl = false;
    quint32 m_stream = 0;
    bool newTrackPending = false;
    bool m_muted = false;
    float m_volume = 0.8f;
    float m_balance = 0.0f;
    bool bassInitialised = true;
    KcBassEqualizer m_equalizer;
    KcBassEffects m_effects;
    KcBassCapture m_capture{&connector};
    bool m_channelsInverted = false;
    quint32 m_swapDsp = 0;
    bool m_smoothVolume = false;
    bool m_fadeInEnabled = false;
    int m_fadeInTime = 0;
    int errorCode = 0;
    // Why the station of the failed creation in errorCode failed.
    KcUrlFailure m_failure = KcUrlFailure::None;
    int m_httpStatus = 0;
    bool tagsPending = false;
    // Since when the station of the current stream is known to have closed
    // its stream after it played; invalid otherwise.
    QElapsedTimer m_closedAfterPlaying;
    quint64 m_generation = 0;
    // The loss of the current output device was told.
    bool m_outputLostTold = false;
    QList<QPointer<KcCreateStreamThread>> m_streamThreads;
};

#endif // KCBASSSOUNDENGINE_H
