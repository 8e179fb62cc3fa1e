// The frameless dialogs as a window manager sees them, and pictures of them
// for a person to look at (build/screenshots).
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/kchashfilesstorage.h"
#include "core/kcequalizermanager.h"
#include "dialogs/kcequalizerpresetseditor.h"
#include "dialogs/kcequalizersettingswindow.h"
#include "dialogs/kctrackinfodialog.h"
#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiotrack.h"
#include "library/playlist/kcplaylistitem.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/runtool.h"

using library::audio::KcAudioLibrary;

// Each test fills one dialog and hands it to look(), which does the measuring and the saving.
class TestDialogPictures : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Shows dialog, checks its size on the screen and saves its picture.
    void look(QDialog &dialog, const QSize &size, const QString &picture)
    {
        // Placed before it is shown, so that the window appears there at once.
        dialog.move(40, 40);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Exposed does not mean completely painted; the pause lets the drawing finish before the
        // screenshot.
        QTest::qWait(200);
        // The dialog's own window id is used, so no search by title is needed.
        const QString id = QString::number(dialog.winId());
        const QString info = runTool("xwininfo", {"-id", id});
        // The word boundary keeps a longer number from passing: "Width: 560" must not match 5600.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Width: %1\\b").arg(size.width()))) &&
                     info.contains(QRegularExpression(QStringLiteral("Height: %1\\b").arg(size.height()))),
                 qPrintable(info));
        const QString shots = kctree::bin("/../screenshots");
        QDir().mkpath(shots);
        runTool("import", {"-window", id, shots + '/' + picture});
        // A failed check here ends only look(); the calling test goes on with its next statement,
        // though Qt Test still counts it as failed.
        QVERIFY(QFile::exists(shots + '/' + picture));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed style keeps the sizes and pictures independent of the desktop's theme.
        QApplication::setStyle(QStringLiteral("Fusion"));
        qApp->setStyleSheet(
            QStringLiteral("#buttonsFrame {background-image: url(:/Images/KestrellaButtonsBar.png);}"));
        // Stored files go to the temporary folder and not to the user's own.
        core::KcHashFilesStorage::instance()->setRoot(dir.filePath(QStringLiteral("files")));
    }

    void trackInformation()
    {
        KcAudioLibrary *library = KcAudioLibrary::instance();
        QImage cover(300, 300, QImage::Format_RGB32);
        // Draws a gradient, so that a scaled or cropped cover can be told by eye: red runs from 40
        // to 139 across, green from 60 to 134 downwards.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                cover.setPixel(x, y, qRgb(40 + x / 3, 60 + y / 4, 140));
        auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
        track->setTitle(QStringLiteral("Harbour Lights"));
        track->setFile(QStringLiteral("/home/user/Music/Night Ferry/03 - Harbour Lights.flac"));
        track->setFileExtension(QStringLiteral("FLAC"));
        track->setLength(263);
        track->setFileSize(31876543);
        track->setBitRate(968);
        track->setSampleRate(44100);
        track->setRating(4);
        track->setPlaysCount(12);
        track->setLastPlays(QDateTime(QDate(2012, 3, 5), QTime(14, 7)));
        track->setYear(2011);
        track->setTrackNumber(3);
        // The artist is set before the album, because the album is looked up by the track's
        // artist.
        track->setArtist(library->artist(QStringLiteral("The Night Ferry")));
        const auto album = library->album(track->artist(), QStringLiteral("Crossings"));
        album->setCover(library->bitmapFromPixmap(QPixmap::fromImage(cover)));
        track->setAlbum(album);
        track->setGenre(library->genre(QStringLiteral("Ambient")));
        auto item = QSharedPointer<playlist::KcPlaylistItem>::create();
        item->setEntity(track);

        KcTrackInfoDialog dialog;
        dialog.setTrack(item);
        look(dialog, QSize(560, 451), QStringLiteral("trackinfo.png"));
        // The second look() takes the same dialog with its other tab in front; the window has to
        // keep its size.
        dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        look(dialog, QSize(560, 451), QStringLiteral("trackinfo-tags.png"));
    }

    void presets()
    {
        // The presets are restored first and one is made active before the editor exists, so that
        // it opens on that state.
        KcEqualizerManager::instance()->restore();
        KcEqualizerManager::instance()->setActivePreset(QStringLiteral("Classical"));
        KcEqualizerPresetsEditor editor;
        look(editor, QSize(350, 426), QStringLiteral("presets.png"));
    }

    void soundEffects()
    {
        // Uses the window as it comes, without a preset being chosen here.
        KcEqualizerSettingsWindow window;
        look(window, QSize(500, 382), QStringLiteral("effects.png"));
    }
};

QTEST_MAIN(TestDialogPictures)
#include "tst_x11_dialogpictures.moc"
