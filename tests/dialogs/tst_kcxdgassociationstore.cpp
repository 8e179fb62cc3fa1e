/*
 * Checks how the player registers itself as a handler with the XDG desktop databases. The
 * mimeapps.list editor and the Exec quoting are tested on plain data first, then the store is
 * driven through the association manager into real files below a temporary home. initTestCase has
 * to redirect the environment before a store is made. The manager is a shared instance and the
 * temporary home lasts for the whole run, so tests find what earlier ones left behind and remove
 * what would disturb them. Tools such as gio and ffmpeg judge the results from outside where they
 * are installed.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/kcassociationlibrary.h"
#include "dialogs/kcassociationmanager.h"
#include "dialogs/kcmimeappslist.h"
#include "dialogs/kcxdgassociationstore.h"
#include "tests/fixtures/kctesttime.h"

#include <QMimeDatabase>

namespace
{
// The base name of the desktop file and of the MIME package alike; the tests build both paths from
// it.
const QString Id = QStringLiteral("org.kestrella.Kestrella");
const QString Ours = Id + QStringLiteral(".desktop");

// Holds what a careless rewrite would lose: a comment, one CRLF line among LF lines, a blank line
// between groups and a last line without a newline.
const QByteArray Seed = "# chosen by hand\n"
                        "[Added Associations]\r\n"
                        "x-scheme-handler/http=web.desktop;\n"
                        "\n"
                        "[Default Applications]\n"
                        "x-scheme-handler/http=web.desktop;\n"
                        "audio/mpeg=other.desktop;\n"
                        "text/plain=editor.desktop;";

// A file that cannot be opened reads as empty, so a polled comparison simply goes on until the
// file has appeared.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Undoes the desktop file's string escaping and the Exec quoting, as a
// launcher does.
QString unquoteExec(const QString &line)
{
    // The string escaping is the outer layer and goes first: a backslash yields the character
    // after it. Two backslashes and a quote become one backslash and a quote, which the second
    // loop then reduces to the quote alone.
    QString value;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\') && i + 1 < line.size())
            value += line[++i];
        else
            value += line[i];
    }
    // Takes for granted that the line ends in the field code with its space, as each row of
    // execLine_data does.
    value.chop(3); // " %F"
    value.replace(QStringLiteral("%%"), QStringLiteral("%"));
    // Without a leading quote there is no second layer of escaping to undo.
    if (!value.startsWith(QLatin1Char('"')))
        return value;
    QString path;
    // Starting at 1 and stopping before the last character leaves out the enclosing quotes. Four
    // backslashes in the file are two after the first loop and one here.
    for (int i = 1; i < value.size() - 1; ++i) {
        if (value[i] == QLatin1Char('\\'))
            ++i;
        path += value[i];
    }
    return path;
}
} // namespace

class TestKcXdgAssociationStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listEditKeepsEverythingElse();
    void execLine_data();
    void execLine();
    void endToEnd();
    void audioTakesOggFromAnotherPlayer();
    // A database tool is nobody's child in the player: a quit right after
    // the start neither waits for it nor cuts it short.
    void toolsFinishOnTheirOwn();
    void claimsTheSystemTypeOfEveryFormat_data();
    void claimsTheSystemTypeOfEveryFormat();

private:
    // Stands in for the user's home in every test and is deleted with the test object.
    QTemporaryDir home;
};

void TestKcXdgAssociationStore::initTestCase()
{
    // All three are set, because an XDG variable inherited from the session would win over HOME
    // and lead to the user's real files.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    // If the redirection did not take hold, the failure here keeps Qt Test from running any test
    // function, so the user's own associations are not touched.
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(home.path()));
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(home.path()));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrella"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2012.1-1 build 80"));
}

void TestKcXdgAssociationStore::listEditKeepsEverythingElse()
{
    KcMimeAppsList list(Seed);
    // Setting a default makes two edits: the player goes in front of other.desktop in the default
    // line, and a new line is added at the end of the [Added Associations] entries, before the
    // blank line.
    list.setDefault(QStringLiteral("audio/mpeg"), Ours, true);
    QCOMPARE(list.text(), QByteArray("# chosen by hand\n"
                                     "[Added Associations]\r\n"
                                     "x-scheme-handler/http=web.desktop;\n"
                                     "audio/mpeg=" +
                                     Ours.toUtf8() +
                                     ";\n"
                                     "\n"
                                     "[Default Applications]\n"
                                     "x-scheme-handler/http=web.desktop;\n"
                                     "audio/mpeg=" +
                                     Ours.toUtf8() +
                                     ";other.desktop;\n"
                                     "text/plain=editor.desktop;"));
    // The type is looked up without regard to case, and the first application in the list is the
    // default.
    QCOMPARE(list.applications(QStringLiteral("Default Applications"), QStringLiteral("AUDIO/MPEG")).value(0),
             Ours);
    // Taking the default back removes only the player's name: other.desktop stays in its line,
    // while the added line, left with no application, goes altogether. The text has to equal Seed
    // again, line endings included.
    list.setDefault(QStringLiteral("audio/mpeg"), Ours, false);
    QCOMPARE(list.text(), Seed);

    // A type nobody had: created, and taken back without a trace.
    KcMimeAppsList fresh(QByteArray{});
    // With no groups to insert into, both are appended, the defaults first.
    fresh.setDefault(QStringLiteral("audio/flac"), Ours, true);
    QCOMPARE(fresh.text(), QByteArray("[Default Applications]\naudio/flac=" + Ours.toUtf8() +
                                      ";\n[Added Associations]\naudio/flac=" + Ours.toUtf8() + ";\n"));
    fresh.setDefault(QStringLiteral("audio/flac"), Ours, false);
    // Only the entries are removed; the two group headings that were created stay.
    QCOMPARE(fresh.text(), QByteArray("[Default Applications]\n[Added Associations]\n"));
}

void TestKcXdgAssociationStore::execLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/opt/k/kestrella"
                           << "/opt/k/kestrella %F";
    QTest::newRow("space") << "/opt/my k/kestrella"
                           << "\"/opt/my k/kestrella\" %F";
    // Two layers add up: Exec quoting puts a backslash before the quote and the dollar, and the
    // string escaping doubles that backslash. Each of the two characters therefore has two
    // backslashes before it in the file.
    QTest::newRow("quote and dollar") << "/opt/a\"b$c/k"
                                      << "\"/opt/a\\\\\"b\\\\$c/k\" %F";
    // A single percent sign would begin a field code, so it is doubled; it does not call for
    // quotes.
    QTest::newRow("percent") << "/opt/100%/k"
                             << "/opt/100%%/k %F";
    // One backslash becomes two by the quoting and four by the string escaping.
    QTest::newRow("backslash") << "/opt/a\\b/k"
                               << "\"/opt/a\\\\\\\\b/k\" %F";
}

void TestKcXdgAssociationStore::execLine()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    // The first comparison pins the exact text; the second reads the expected text back as a
    // launcher would, so a mistake in the table itself shows too.
    QCOMPARE(KcXdgAssociationStore::execLine(program), exec);
    QCOMPARE(unquoteExec(exec), program);
}

// Follows one user's file through registering, ticking, reading back and unticking. The steps
// build on each other, so their order matters.
void TestKcXdgAssociationStore::endToEnd()
{
    const QString mimeApps = home.path() + "/config/mimeapps.list";
    QDir().mkpath(home.path() + "/config");
    QFile seed(mimeApps);
    QVERIFY(seed.open(QIODevice::WriteOnly));
    // An earlier version took Ogg video along with the music, also through
    // the parent of the Ogg types.
    QByteArray stale = Seed;
    // Puts two entries of the player's own behind the audio/mpeg line. The first apply() has to
    // drop them, which is why the last comparison is with Seed and not with stale.
    stale.replace("audio/mpeg=other.desktop;\n", "audio/mpeg=other.desktop;\nvideo/ogg=" + Ours.toUtf8() +
                                                     ";\napplication/ogg=" + Ours.toUtf8() + ";\n");
    seed.write(stale);
    seed.close();

    KcAssociationManager *manager = KcAssociationManager::instance();
    // findExecutable gives an empty string where the tool is not installed; the wait for
    // mime.cache further down is left out in the same case.
    manager->setStore(std::make_unique<KcXdgAssociationStore>(
        Id, QStandardPaths::findExecutable("update-mime-database"), QString()));
    const KcAssociationLibrary library;
    manager->setLibrary(&library);
    manager->addSupportedFormats({"*.mp1", "*.mp3", "*.ogg", "*.oga", "*.ogx", "*.m3u"});

    // The desktop file claims the types of the supported formats only.
    const QString desktop = home.path() + "/data/applications/" + Ours;
    // Cuts the value out of the desktop file: all that follows the key at the start of a line,
    // then only up to the line's end. It is empty while the file or the key is missing, and reads
    // the file anew at each call, as polling needs.
    const auto mimeTypes = [&] {
        return QString::fromUtf8(readFile(desktop)).section("\nMimeType=", 1).section('\n', 0, 0);
    };
    // One pattern can stand for several types: the Ogg patterns bring the FLAC, Opus, Speex and
    // Vorbis types along and "*.m3u" brings two, while "*.mp1" gets a type of the player's own.
    // "*.ogx" adds no container type.
    QTRY_COMPARE(mimeTypes(), QStringLiteral("audio/x-kestrella-mp1;audio/mpeg;audio/ogg;audio/x-flac+ogg;"
                                             "audio/x-opus+ogg;audio/x-speex+ogg;audio/x-vorbis+ogg;"
                                             "application/vnd.apple.mpegurl;audio/x-mpegurl;"));
    const QByteArray package = readFile(home.path() + "/data/mime/packages/" + Id + ".xml");
    QCOMPARE(package.count("<mime-type "), 4);
    // The database tool runs on its own and ends through the event loop.
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.path() + "/data/mime/mime.cache"), kctest::waitMs(20000));
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    // An optional check; the validator's output serves as the failure message.
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {desktop});
        QVERIFY(validate.waitForFinished(kctest::waitMs(10000)));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    }
    // Registering the formats writes the desktop file and the package but leaves the user's
    // choices alone, stale entries included. Only apply() may change them.
    QCOMPARE(readFile(mimeApps), stale);

    // Ticking one extension of a shared type ticks the other; OK writes it.
    manager->addSupportedFormats({"*.aif", "*.aiff", "*.mp3"});
    // Rows are found by pattern since the order of the entries is not fixed here. Both numbers are
    // used again after the library is set anew, so the entries must keep their order across that.
    int aif = -1, aiff = -1;
    for (int row = 0; row < manager->entries().size(); ++row) {
        if (manager->entries()[row]->pattern == "*.aif")
            aif = row;
        if (manager->entries()[row]->pattern == "*.aiff")
            aiff = row;
    }
    QVERIFY(manager->toggleState(aif));
    QCOMPARE(manager->state(aiff), Qt::Checked);
    manager->apply();
    const QByteArray written = readFile(mimeApps);
    // "*.mp3" was not ticked, so audio/mpeg stays with the other player, although the same write
    // adds audio/x-aiff and drops the stale Ogg entries.
    QVERIFY2(written.contains("audio/x-aiff=" + Ours.toUtf8() + ";\n"), written.constData());
    QVERIFY(written.contains("audio/mpeg=other.desktop;\n"));
    QVERIFY2(!written.contains("video/") && !written.contains("application/ogg"), written.constData());
    // The newly supported patterns must reach the desktop file as well, not just mimeapps.list.
    QTRY_VERIFY(mimeTypes().contains("audio/x-aiff;"));

    // Asks an independent reader of the same files, which finds them through the environment set
    // in initTestCase.
    const QString gio = QStandardPaths::findExecutable("gio");
    if (!gio.isEmpty()) {
        QProcess query;
        query.start(gio, {"mime", "audio/x-aiff"});
        QVERIFY(query.waitForFinished(kctest::waitMs(10000)));
        QVERIFY2(query.readAllStandardOutput().contains(Ours.toUtf8()), "gio does not name the player");
        // Ogg video is not ours, not even through the type of its container.
        query.start(gio, {"mime", "video/ogg"});
        QVERIFY(query.waitForFinished(kctest::waitMs(10000)));
        const QByteArray video = query.readAllStandardOutput();
        QVERIFY2(!video.contains(Ours.toUtf8()), video.constData());
    }

    // Read back, and an OK that changes nothing writes nothing.
    manager->setLibrary(&library);
    // Setting the library again makes the manager take its states from the files, so the ticks
    // prove that what was written is also understood.
    QCOMPARE(manager->state(aif), Qt::Checked);
    QCOMPARE(manager->state(aiff), Qt::Checked);
    const QDateTime before = QFileInfo(mimeApps).lastModified();
    // Leaves a gap, so that a rewrite would carry a later time stamp than the one noted before.
    QTest::qWait(20);
    manager->apply();
    QCOMPARE(QFileInfo(mimeApps).lastModified(), before);

    // Unticking gives back the user's file byte for byte.
    QVERIFY(manager->toggleState(aiff));
    QCOMPARE(manager->state(aif), Qt::Unchecked);
    manager->apply();
    QCOMPARE(readFile(mimeApps), Seed);
}

// Another player claims Ogg Vorbis under the type the system gives it:
// ticking "Audio" makes Ogg files open with this player all the same.
void TestKcXdgAssociationStore::audioTakesOggFromAnotherPlayer()
{
    const QString gio = QStandardPaths::findExecutable("gio");
    const QString index = QStandardPaths::findExecutable("update-desktop-database");
    if (gio.isEmpty() || index.isEmpty())
        QSKIP("gio (libglib2.0-bin) or update-desktop-database is not installed");
    // Opening a file for writing creates no folders; the applications folder is there because
    // endToEnd, which runs earlier, had the store write into it.
    QFile other(home.path() + "/data/applications/otherplayer.desktop");
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Other Player\nExec=true %F\n"
                "MimeType=audio/x-vorbis+ogg;audio/ogg;\n");
    other.close();
    // Clears the choices of earlier tests, so that the answer rests on what this test applies.
    QFile::remove(home.path() + "/config/mimeapps.list");

    KcAssociationManager *manager = KcAssociationManager::instance();
    // No tool is handed to this store; the index is built by hand below, at a moment the test
    // controls.
    manager->setStore(std::make_unique<KcXdgAssociationStore>(Id, QString(), QString()));
    const KcAssociationLibrary library;
    manager->setLibrary(&library);
    manager->addSupportedFormats({"*.ogg", "*.oga", "*.mp3"});
    QVERIFY(manager->switchTypeCheckState(1));
    manager->apply();

    // Installed as a package installs it: indexed.
    QProcess query;
    // The index has to be built after both desktop files are in place and before gio is asked,
    // hence the wait for its end.
    query.start(index, {"-q", home.path() + "/data/applications"});
    QVERIFY(query.waitForFinished(kctest::waitMs(10000)));
    query.start(gio, {"mime", "audio/x-vorbis+ogg"});
    QVERIFY(query.waitForFinished(kctest::waitMs(10000)));
    const QByteArray answer = query.readAllStandardOutput();
    qInfo("gio mime audio/x-vorbis+ogg:\n%s", answer.constData());
    // Only the first line names the default application; the lines after it list other candidates,
    // where the player could turn up without being the default. Matching the end of the line
    // avoids the words before the colon, which depend on the language.
    QVERIFY2(QString::fromUtf8(answer).section(QLatin1Char('\n'), 0, 0).endsWith(": " + Ours),
             answer.constData());
    // The same call switches the group back, so the shared manager is not left with it ticked for
    // later tests.
    QVERIFY(manager->switchTypeCheckState(1));
    manager->apply();
}

void TestKcXdgAssociationStore::toolsFinishOnTheirOwn()
{
    const QString tool = home.path() + "/slow-update-desktop-database";
    const QString parent = home.path() + "/tool-parent";
    QFile script(tool);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The pause makes the script outlast the store that started it. The number is written under
    // another name and then moved, so the test cannot see the file before its content is complete.
    script.write("#!/bin/sh\nsleep 0.5\necho $PPID > '" + parent.toUtf8() + ".new'\nmv '" + parent.toUtf8() +
                 ".new' '" + parent.toUtf8() + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // With the desktop file gone, the registration below has something to write.
    QFile::remove(home.path() + "/data/applications/" + Ours);

    {
        // The inner block destroys the store while the script still sleeps, so the tool has to get
        // by without it.
        KcXdgAssociationStore store(Id, QString(), tool);
        const KcAssociationLibrary library;
        store.registerHandler(library.formats());
    }
    // A QProcess kills its running program when it is destroyed, so one parented to the
    // application would cut the tool short at a quit.
    QVERIFY(QCoreApplication::instance()->findChildren<QProcess *>().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(parent), kctest::waitMs(10000));
    // Text that is no number converts to 0, so the check for a positive value comes before the
    // comparison. An id other than the test's own shows that the tool was started detached.
    const qint64 parentId = readFile(parent).trimmed().toLongLong();
    QVERIFY(parentId > 0);
    QVERIFY(parentId != QCoreApplication::applicationPid());
}

void TestKcXdgAssociationStore::claimsTheSystemTypeOfEveryFormat_data()
{
    // A file of the format made by ffmpeg where it can; the others are
    // typed by their name alone.
    QTest::addColumn<QString>("pattern");
    // The ffmpeg options that produce the format; an empty list tells the test to go by the file
    // name alone.
    QTest::addColumn<QStringList>("encoding");
    const KcAssociationLibrary library;
    const QList<KcAssociationEntry *> formats = library.formats();
    const QMap<QString, QStringList> made = {
        {"*.ogg", {"-c:a", "libvorbis", "-f", "ogg"}},
        {"*.oga", {"-c:a", "flac", "-f", "ogg"}},
        {"*.ogx", {"-c:a", "libvorbis", "-f", "ogg"}},
        {"*.spx", {"-c:a", "libspeex", "-f", "ogg"}},
        {"*.opus", {"-c:a", "libopus", "-f", "ogg"}},
        {"*.mp3", {"-c:a", "libmp3lame", "-f", "mp3"}},
        {"*.mp2", {"-c:a", "mp2", "-f", "mp2"}},
        {"*.flac", {"-c:a", "flac", "-f", "flac"}},
        {"*.wav", {"-f", "wav"}},
        {"*.aiff", {"-f", "aiff"}},
        {"*.m4a", {"-c:a", "aac", "-f", "ipod"}},
        {"*.aac", {"-c:a", "aac", "-f", "adts"}},
        {"*.wv", {"-c:a", "wavpack", "-f", "wv"}},
        {"*.tta", {"-c:a", "tta", "-f", "tta"}},
        {"*.wma", {"-c:a", "wmav2", "-f", "asf"}},
    };
    // value() gives an empty list for a pattern that is not in the map, so formats without a
    // recipe still get their row.
    for (const KcAssociationEntry *format : formats)
        if (format->group != 3)
            QTest::newRow(qPrintable(format->pattern)) << format->pattern << made.value(format->pattern);
    // The entries belong to the caller of formats(). The rows hold copies of the patterns and
    // outlast them.
    qDeleteAll(formats);
}

// The desktop file claims each format under the type the system's MIME
// database gives its files (".ogg" with Vorbis: "audio/x-vorbis+ogg"), and
// claims no video type nor the Ogg container that holds video.
void TestKcXdgAssociationStore::claimsTheSystemTypeOfEveryFormat()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, encoding);
    const KcAssociationLibrary library;
    const QList<KcAssociationEntry *> formats = library.formats();
    // The store is a temporary that lives for this statement only; the entries have to last until
    // registerHandler returns and are deleted after it.
    KcXdgAssociationStore(Id, QString(), QString()).registerHandler(formats);
    qDeleteAll(formats);
    // The list ends in a semicolon, which would yield an empty last part if it were not skipped.
    const QStringList claimed = QString::fromUtf8(readFile(home.path() + "/data/applications/" + Ours))
                                    .section("\nMimeType=", 1)
                                    .section('\n', 0, 0)
                                    .split(';', Qt::SkipEmptyParts);
    for (const QString &type : claimed)
        QVERIFY2(!type.startsWith("video/") && type != "application/ogg", qPrintable(type));

    const QMimeDatabase database;
    // Dropping the star turns "*.ogg" into "file.ogg".
    QString file = QStringLiteral("file") + pattern.mid(1);
    // Matching by extension does not read the file, which need not exist here.
    QMimeType type = database.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    if (!encoding.isEmpty()) {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
            QSKIP("ffmpeg is not installed");
        file = home.filePath(file);
        QProcess ffmpeg;
        // One second of a sine tone is enough to recognise the format. Speex gets 16000 Hz because
        // it does not take 48000 Hz.
        ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=1", "-ar",
                                           pattern == "*.spx" ? "16000" : "48000"} +
                                   encoding + QStringList{file});
        QVERIFY(ffmpeg.waitForFinished(kctest::waitMs(30000)));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());
        // The default mode looks at the content as well as the name, so a ".ogg" file is typed by
        // the codec inside it.
        type = database.mimeTypeForFile(file);
    }
    // No type of the system's: one of our own package.
    static const QMap<QString, QString> own = {{"*.mp1", "audio/x-kestrella-mp1"},
                                               {"*.m4p", "audio/x-kestrella-m4p"},
                                               {"*.ofr", "audio/x-kestrella-optimfrog"}};
    // These patterns are settled by the player's own package, so the system's answer is not
    // consulted.
    if (own.contains(pattern)) {
        QVERIFY(claimed.contains(own.value(pattern)));
        return;
    }
    // ".ogx" files are the container that holds video too: never claimed.
    if (type.name() != "application/ogg")
        QVERIFY2(claimed.contains(type.name()), qPrintable(type.name() + " not in " + claimed.join(';')));
    // Several types can share one extension. Each of them has to be claimed, save the video types
    // and the Ogg container, or a file recognised by its name alone might open elsewhere.
    for (const QMimeType &named : database.mimeTypesForFileName(QStringLiteral("file") + pattern.mid(1)))
        QVERIFY2(claimed.contains(named.name()) || named.name().startsWith("video/") ||
                     named.name() == "application/ogg",
                 qPrintable(named.name()));
}

QTEST_MAIN(TestKcXdgAssociationStore)
#include "tst_kcxdgassociationstore.moc"
