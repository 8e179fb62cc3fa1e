// The player's file dialogs: the association manager's filters handed to
// Qt's own dialog list the music of a folder, and the folder a dialog opens
// in.
#include "gui/guitexts.h"
#include "gui/kcdialogfolder.h"
#include "tests/fixtures/kctesttime.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>

// All cases work under one temporary home, each in folders of its own. The filter case creates
// "music" and startFolder() later expects that "Music" does not exist yet, so the names must stay
// apart and the file system must tell upper from lower case.
class TestKcFileDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir home;

    // Makes the missing parent folders and then an empty file. A failed QVERIFY returns from this
    // helper only: the failure is recorded, but the calling test goes on.
    static void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // The names Qt's file dialog lists in folder under its first filter.
    static QStringList listed(const QString &folder, const QString &filter)
    {
        QFileDialog dialog(nullptr, QString(), folder, filter);
        // Only Qt's own dialog has child widgets to look into; a platform dialog would have no
        // list view to find. The dialog is never shown.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Found by the object name Qt gives its list. If that changes, the marker returned below
        // makes the comparison fail with a readable reason.
        auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
        if (!view)
            return {QStringLiteral("no list")};
        const QAbstractItemModel *model = view->model();
        QStringList names;
        // The model fills from a thread: a wait for three names, which the
        // wrong filter never reaches.
        (void)QTest::qWaitFor(
            [&] {
                // Starts over on every poll, because rows may have been added since the last one.
                names.clear();
                // The folder's files are the rows below the view's root index, not the top rows of
                // the model.
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < model->rowCount(root); ++row)
                    names << model->index(row, 0, root).data().toString();
                return names.size() >= 3;
            },
            kctest::waitMs(5000));
        // The order of the rows is not under test, so callers give their expected names in
        // alphabetical order. After a timeout the names found so far are returned and the
        // comparison fails on them.
        names.sort();
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // Set before any KcDialogFolder is made, so that the folders of the user running the test
        // stay out of it. startFolder() relies on home.path() being the home folder.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    }

    void filtersInQtsForm_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The incoming form parts patterns with a semicolon, ends the list with one and ends each
        // entry with two. Qt wants spaces between patterns and no trailing separator:
        // "(*.flac;*.mp3;)" becomes "(*.flac *.mp3)".
        QTest::newRow("audio") << "All formats (*.flac;*.mp3;);;Free Lossless Audio Codec (*.flac);;"
                                  "MPEG-1 or MPEG-2 Audio Layer III (*.mp3);;"
                               << "All formats (*.flac *.mp3);;Free Lossless Audio Codec (*.flac);;"
                                  "MPEG-1 or MPEG-2 Audio Layer III (*.mp3)";
        QTest::newRow("several patterns of one name")
            << "All formats (*.aiff;*.aif;);;Audio Interchange File Format (*.aiff;*.aif);;"
            << "All formats (*.aiff *.aif);;Audio Interchange File Format (*.aiff *.aif)";
        // An entry without patterns keeps its empty brackets and is not dropped.
        QTest::newRow("nothing supported") << "All formats ();;"
                                           << "All formats ()";
        // Only the last pair of brackets holds patterns; an earlier pair belongs to the name and
        // must come through unchanged.
        QTest::newRow("name with brackets") << "MPEG (layer 3) (*.mp3);;"
                                            << "MPEG (layer 3) (*.mp3)";
    }
    void filtersInQtsForm()
    {
        QFETCH(QString, filter);
        QTEST(guitexts::fileDialogFilter(filter), "expected");
    }

    // Under the default filter, "All formats", the dialog lists the folder's
    // music and nothing else.
    void theDefaultFilterListsTheMusic()
    {
        const QString folder = home.filePath(QStringLiteral("music"));
        // Three names the filter admits, the number listed() waits for, and one text file that
        // must stay out.
        for (const char *name : {"one.mp3", "two.flac", "three.ogg", "notes.txt"})
            touch(QDir(folder).filePath(QLatin1String(name)));
        const QString filter =
            QStringLiteral("All formats (*.flac;*.mp3;*.ogg;);;Free Lossless Audio Codec (*.flac);;");
        QCOMPARE(listed(folder, guitexts::fileDialogFilter(filter)),
                 QStringList({"one.mp3", "three.ogg", "two.flac"}));
    }

    // The Open dialog offers music and playlists together, each music
    // format, the playlists, and every file.
    void openFilter_data()
    {
        QTest::addColumn<QString>("playlists");
        QTest::addColumn<QString>("expected");
        // The first entry joins the patterns of both lists, music first. The music formats keep
        // their own entries, while M3U and PLS are gathered into a single "Playlists" entry.
        QTest::newRow("with playlists")
            << "All formats (*.m3u;*.pls;);;M3U (*.m3u);;PLS (*.pls);;"
            << "All supported (*.flac *.mp3 *.m3u *.pls);;Free Lossless Audio Codec (*.flac);;"
               "MPEG-1 or MPEG-2 Audio Layer III (*.mp3);;Playlists (*.m3u *.pls);;All files (*)";
        // With no playlist pattern the "Playlists" entry disappears altogether, but "All files"
        // stays.
        QTest::newRow("without") << "All formats ();;"
                                 << "All supported (*.flac *.mp3);;Free Lossless Audio Codec (*.flac);;"
                                    "MPEG-1 or MPEG-2 Audio Layer III (*.mp3);;All files (*)";
    }
    void openFilter()
    {
        QFETCH(QString, playlists);
        const QString music =
            QStringLiteral("All formats (*.flac;*.mp3;);;Free Lossless Audio Codec (*.flac);;"
                           "MPEG-1 or MPEG-2 Audio Layer III (*.mp3);;");
        QTEST(guitexts::openFilesFilter(music, playlists), "expected");
    }

    // Under its default filter the Open dialog lists the playlists beside
    // the music.
    void theOpenDialogListsPlaylists()
    {
        const QString folder = home.filePath(QStringLiteral("mixed"));
        // Again three admitted names for listed() to wait for; here one of them is a playlist.
        for (const char *name : {"one.mp3", "two.flac", "three.m3u", "notes.txt"})
            touch(QDir(folder).filePath(QLatin1String(name)));
        const QString filter = guitexts::openFilesFilter(
            QStringLiteral("All formats (*.flac;*.mp3;);;Free Lossless Audio Codec (*.flac);;"),
            QStringLiteral("All formats (*.m3u;);;M3U (*.m3u);;"));
        QCOMPARE(listed(folder, filter), QStringList({"one.mp3", "three.m3u", "two.flac"}));
    }

    void startFolder()
    {
        KcDialogFolder folder;
        // No Music folder exists yet, so the home folder is the answer. The same object gives
        // Music once it is created, so start() looks at the disk on each call.
        QCOMPARE(folder.start(), home.path());
        const QString music = home.filePath(QStringLiteral("Music"));
        QVERIFY(QDir().mkpath(music));
        QCOMPARE(folder.start(), music);
        // An empty path is what a cancelled dialog returns; it must not replace the folder in use.
        folder.chosen(QString());
        QCOMPARE(folder.start(), music);
        const QString chosen = home.filePath(QStringLiteral("elsewhere/a.mp3"));
        // chosen() is given a file, and what it keeps is the folder around it. The folder has to
        // exist, or start() would pass over it.
        touch(chosen);
        folder.chosen(chosen);
        QCOMPARE(folder.start(), home.filePath(QStringLiteral("elsewhere")));
        // The next run opens there too.
        QCOMPARE(KcDialogFolder().start(), home.filePath(QStringLiteral("elsewhere")));
        // A folder removed since is not offered.
        QVERIFY(QDir(home.filePath(QStringLiteral("elsewhere"))).removeRecursively());
        // The fallback is Music, which exists by now, and not the home folder.
        QCOMPARE(folder.start(), music);
    }
};

QTEST_MAIN(TestKcFileDialogs)
#include "tst_kcfiledialogs.moc"
