// gui_stalls [FILES] [SECONDS]: how long the player's GUI thread stops
// answering. Runs the player's own start-up sequence and GUI engine in this
// process, offscreen, with the built plug-ins and a temporary HOME, over a
// program folder whose skins folder holds the Default skin and 19 copies of
// it under other names. A 1 ms precise timer counts the turns of the event
// loop; the longest gap between two turns is the longest stall.
//
// Cases, each printed as max_stall_ms_<case>:
// - add_folder: a folder of FILES tagged mp3 files (100,000 unless given)
//   added to the selected playlist, until its items are saved;
// - skin_switch: the current skin switched to another of the 20 (the
//   windows are rebuilt on the GUI thread, by design);
// - settings_apply: the settings dialog's Apply with every file type ticked;
// - playback_spectrum: SECONDS (60 unless given) of playback with the
//   player's spectrum shown;
// - rating_while_saving: the current track rated every 50 ms while the
//   same folder is added to a second playlist, from the end of its tracks'
//   save to the end of its items' save.
// Also add_folder_s (the addition's time) and, last, max_stall_ms: the worst
// of every case but the skin switch.
#include "bench/guistalls/playerloop.h"
#include "bench/openfolder/syntheticlibrary.h"
#include "core/kccoreengine.h"
#include "core/kcplayersettings.h"
#include "dialogs/kcassociationmanager.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "gui/kcguiengine.h"
#include "library/playlist/kcplaylistmanager.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "skins/kcaudioplayerskin.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using playlist::KcPlaylistManager;
using namespace playerloop;

namespace
{

// The program folder with 19 renamed copies of the Default skin beside it.
bool makeProgramFolderWithSkins(const QString &root)
{
    if (!makeProgramFolder(root))
        return false;
    QDir dir(root);
    const QString shipped = kctree::bin("/Skins/Default.skin");
    for (int i = 1; i < 20; ++i) {
        KcAudioPlayerSkin copy;
        if (!copy.load(shipped, false))
            return false;
        copy.name = QStringLiteral("Copy %1").arg(i, 2, 10, QLatin1Char('0'));
        if (!copy.save(dir.filePath(QStringLiteral("Skins/%1.skin").arg(copy.name)), false))
            return false;
    }
    return true;
}

void print(const char *name, double value)
{
    std::printf("%s: %.1f\n", name, value);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const int files = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100000;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;

    QTemporaryDir temporary;
    const QString home = temporary.filePath(QStringLiteral("home"));
    useOwnHome(home);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestrella"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2012.1-1 build 80"));

    const QString program = temporary.filePath(QStringLiteral("program"));
    const QString music = temporary.filePath(QStringLiteral("music"));
    const QString tone = temporary.filePath(QStringLiteral("tone.wav"));
    if (!makeProgramFolderWithSkins(program) || !synthetic::makeLibrary(music, files) ||
        !makeTone(tone, seconds + 5)) {
        std::fprintf(stderr, "gui_stalls: cannot make the test files in %s\n", qPrintable(temporary.path()));
        return 1;
    }
    InProcessPlayer player;
    if (!player.start(app, home, program, "gui_stalls"))
        return 1;
    runFor(1000);

    KcPlaylistManager *playlists = KcPlaylistManager::instance();
    StallMeter meter;
    QList<double> stalls;

    // A large folder added.
    QElapsedTimer clock;
    clock.start();
    meter.start();
    if (!addFolder(playlists->selectedPlaylist(), music))
        std::fprintf(stderr, "gui_stalls: the addition did not end\n");
    const double addStall = meter.stop();
    print("files", files);
    print("add_folder_s", clock.elapsed() / 1000.0);
    print("max_stall_ms_add_folder", addStall);
    stalls << addStall;
    runFor(2000);

    // A skin switch, and the second after it.
    meter.start();
    KcPlayerSettings::instance()->setCurrentSkinName(QStringLiteral("Copy 07"));
    runFor(1000);
    print("max_stall_ms_skin_switch", meter.stop());

    // The settings dialog's Apply with every file type ticked.
    {
        KcPlayerSettingsDialog dialog;
        dialog.show();
        runFor(500);
        KcAssociationManager *associations = KcAssociationManager::instance();
        for (int row = 0; row < associations->entries().size(); ++row)
            if (associations->state(row) != Qt::Checked)
                associations->toggleState(row);
        meter.start();
        if (auto *apply = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonApply")))
            apply->click();
        runFor(3000);
        const double stall = meter.stop();
        print("max_stall_ms_settings_apply", stall);
        stalls << stall;
    }

    // Playback with the spectrum.
    const ulong tones = playlists->createAudioPlaylist(QStringLiteral("Tone"));
    playlists->addFiles(tones, {tone});
    runUntil([&] { return !playlists->items(tones).isEmpty(); }, 60000);
    // An item plays as the current one of the active playlist.
    playlists->setActivePlaylist(tones);
    if (!playlists->items(tones).isEmpty())
        KcCoreEngine::instance()->slotPlayTrack(playlists->items(tones).first());
    runFor(500);
    meter.start();
    runFor(seconds * 1000);
    const double playStall = meter.stop();
    print("max_stall_ms_playback_spectrum", playStall);
    stalls << playStall;

    // Ratings while a large playlist is saved.
    const ulong second = playlists->createAudioPlaylist(QStringLiteral("Second"));
    QTimer rater;
    int rating = 0;
    QObject::connect(&rater, &QTimer::timeout, [&rating] {
        rating = rating % 5 + 1;
        QMetaObject::invokeMethod(KcGuiEngine::instance(), "onChangeCurrentTrackRating", Q_ARG(int, rating));
    });
    addFolder(second, music, [&] {
        meter.start();
        rater.start(50);
    });
    rater.stop();
    const double rateStall = meter.stop();
    print("max_stall_ms_rating_while_saving", rateStall);
    stalls << rateStall;

    print("max_stall_ms", *std::max_element(stalls.cbegin(), stalls.cend()));
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    return 0;
}
