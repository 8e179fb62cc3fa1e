#ifndef PLAYERLOOP_H
#define PLAYERLOOP_H

// What the benchmarks that run the player's own start-up sequence in process
// share: a HOME and a program folder of their own, the longest wait of the
// event loop, running the loop until a condition, a tone to play, a folder
// added to a playlist, and the player itself started.

#include "bench/guistalls/stallmeter.h"
#include "common/kcmodalboxrecorder.h"
#include "core/kcstartupsequence.h"
#include "dialogs/kcassociationmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "program/kcguiengineadapter.h"
#include "program/kcskinmanageradapter.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QtEndian>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace playerloop
{

// Points HOME and the XDG data and configuration folders at home (made
// here), the sound at the silent device and, unless a platform is named,
// Qt at the offscreen one. Before the application is made.
inline void useOwnHome(const QString &home)
{
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("KC_AUDIO_DEVICE", "nosound");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The program folder: links to the built plug-ins and languages, and the
// Default skin.
inline bool makeProgramFolder(const QString &root)
{
    QDir dir(root);
    if (!dir.mkpath(QStringLiteral("Skins")))
        return false;
    for (const char *name : {"plugins", "lang"})
        QFile::link(kctree::bin("/") + QLatin1String(name), dir.filePath(QLatin1String(name)));
    return QFile::copy(kctree::bin("/Skins/Default.skin"),
                       dir.filePath(QStringLiteral("Skins/Default.skin")));
}

// Runs the event loop until done() holds or timeoutMs passed; false then.
inline bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    check.start(10);
    loop.exec();
    return done();
}

inline void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    runUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

// A WAVE file of a 440 Hz tone, 44.1 kHz stereo, seconds long.
inline bool makeTone(const QString &path, int seconds)
{
    const quint32 frames = quint32(seconds) * 44100;
    QByteArray data(int(frames) * 4, Qt::Uninitialized);
    for (quint32 i = 0; i < frames; ++i) {
        const qint16 sample = qint16(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
        qToLittleEndian(sample, data.data() + 4 * i);
        qToLittleEndian(sample, data.data() + 4 * i + 2);
    }
    QByteArray header("RIFF");
    const auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto le16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    header += le32(36 + quint32(data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(2) + le32(44100) +
              le32(44100 * 4) + le16(4) + le16(16) + "data" + le32(quint32(data.size()));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header + data) == header.size() + data.size();
}

// Adds folder to the playlist; true once its items are saved (within
// timeoutMs).
inline bool addFolder(ulong playlist, const QString &folder, const std::function<void()> &onTracksSaved = {},
                      int timeoutMs = 30 * 60 * 1000)
{
    playlist::KcPlaylistManager *playlists = playlist::KcPlaylistManager::instance();
    bool saved = false;
    const QMetaObject::Connection items =
        QObject::connect(playlists, &playlist::KcPlaylistManager::itemsSaveFinished,
                         [&](ulong id, Qt::HANDLE) { saved |= id == playlist; });
    QMetaObject::Connection tracks;
    if (onTracksSaved)
        tracks = QObject::connect(playlists, &playlist::KcPlaylistManager::tracksSaveFinished,
                                  [&](ulong id, Qt::HANDLE) {
                                      if (id == playlist)
                                          onTracksSaved();
                                  });
    playlists->addDirs(playlist, {folder}, true);
    runUntil([&] { return saved; }, timeoutMs);
    QObject::disconnect(items);
    QObject::disconnect(tracks);
    return saved;
}

// The player's start-up sequence and GUI engine in this process, its
// message boxes recorded instead of shown; it shuts down as the user's Quit
// does when the application quits.
class InProcessPlayer
{
public:
    // Builds the interface with its data folder in home and starts playback
    // as a first start from the program folder (made the current one);
    // false, said on stderr as who, when the interface was not built.
    bool start(QCoreApplication &app, const QString &home, const QString &program, const char *who)
    {
        QDir::setCurrent(program);
        const QString dataPath = home + QStringLiteral("/.Kestrella");
        QDir().mkpath(dataPath);
        KiModalBoxes::setCurrent(&boxes);
        startup.emplace(
            KcStartupSequence::Subsystems{&gui, &skins, KcAssociationManager::instance(), &boxes});
        QObject::connect(&app, &QCoreApplication::aboutToQuit,
                         [this] { startup->shutdown(KcStartupSequence::Quit::ByUser); });
        if (startup->buildInterface(dataPath) != 0) {
            std::fprintf(stderr, "%s: the interface was not built\n", who);
            return false;
        }
        startup->startPlayback(true, program);
        return true;
    }

private:
    KcGuiEngineAdapter gui;
    KcSkinManagerAdapter skins;
    KcModalBoxRecorder boxes;
    std::optional<KcStartupSequence> startup;
};

} // namespace playerloop

#endif // PLAYERLOOP_H
