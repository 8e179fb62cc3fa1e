/*
 * Turns file patterns into MIME types and records in the user's freedesktop files which of them
 * this program handles and which it opens by default. The pattern look-up feeds everything else:
 * its sorted, joined result is the association key, and the same types fill the desktop file's
 * MimeType line. The methods that read or set defaults get only those keys and split them back
 * into types, so they need no pattern and no MIME database. The type tree and the look-up results
 * are cached in mutable members filled from const methods without a lock, so calls must stay on
 * one thread.
 */
#include "dialogs/kcxdgassociationstore.h"

#include "dialogs/kcdialogslog.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include "common/kcsafefilewriter.h"
#include "dialogs/kcmimeappslist.h"

namespace
{
// The extensions the system's MIME database has no type for get types of
// our own, defined by our package.
const struct {
    // Compared whole and case-sensitively with a format's pattern: "*.mp1" matches its row,
    // "*.MP1" would not.
    const char *pattern;
    // Must equal a type declared in MimePackage, otherwise the desktop file would claim a type
    // that our package does not define.
    const char *type;
} OwnTypes[] = {
    {"*.mp1", "audio/x-kestrella-mp1"},
    {"*.m4p", "audio/x-kestrella-m4p"},
    {"*.ofr", "audio/x-kestrella-optimfrog"},
    {"*.ktskin", "application/x-kestrella-skin"},
};

// Types that earlier versions claimed: video, or the parent of video types;
// no format of ours has them, and every apply gives them up.
const char *const RetiredTypes[] = {"video/ogg", "video/mp4", "application/ogg"};

// Keep the globs and type names in step with OwnTypes. A sub-class-of line lets programs that
// handle the parent type open the file too; the OptimFROG type names no parent.
const char MimePackage[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                           "  <mime-type type=\"application/x-kestrella-skin\">\n"
                           "    <comment>Kestrella skin package</comment>\n"
                           "    <sub-class-of type=\"application/zip\"/>\n"
                           "    <generic-icon name=\"package-x-generic\"/>\n"
                           "    <glob pattern=\"*.ktskin\"/>\n"
                           "  </mime-type>\n"
                           "  <mime-type type=\"audio/x-kestrella-mp1\">\n"
                           "    <comment>MPEG-1 Audio Layer I</comment>\n"
                           "    <sub-class-of type=\"audio/mpeg\"/>\n"
                           "    <generic-icon name=\"audio-x-generic\"/>\n"
                           "    <glob pattern=\"*.mp1\"/>\n"
                           "  </mime-type>\n"
                           "  <mime-type type=\"audio/x-kestrella-m4p\">\n"
                           "    <comment>Protected AAC audio</comment>\n"
                           "    <sub-class-of type=\"audio/mp4\"/>\n"
                           "    <generic-icon name=\"audio-x-generic\"/>\n"
                           "    <glob pattern=\"*.m4p\"/>\n"
                           "  </mime-type>\n"
                           "  <mime-type type=\"audio/x-kestrella-optimfrog\">\n"
                           "    <comment>OptimFROG audio</comment>\n"
                           "    <generic-icon name=\"audio-x-generic\"/>\n"
                           "    <glob pattern=\"*.ofr\"/>\n"
                           "  </mime-type>\n"
                           "</mime-info>\n";

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString mimeAppsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

// A file that cannot be opened gives the same empty array as an empty file, so callers that must
// tell a missing file apart have to ask separately.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes to path unless it already holds them; true when it wrote.
bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    // The existence test matters for empty bytes: a missing file also reads as empty and would
    // otherwise count as already written.
    if (QFile::exists(path) && readFile(path) == bytes)
        return false;
    // The target folder may not exist yet; mkpath creates it with its parents and does nothing
    // when it is there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return KcSafeFileWriter::write(path, bytes);
}

// A database tool may take seconds: it runs detached, so that nothing waits
// for it and a quit neither waits for it nor cuts it short (it finishes on
// its own). Only a tool that cannot be started is logged: its end is nobody's
// to hear.
void runTool(const QString &tool, const QStringList &arguments)
{
    if (tool.isEmpty())
        return;
    // The arguments go to the tool as a list, so a path with spaces stays one argument. Both
    // outputs go to the null device, which keeps the tool's messages out of the player's own
    // output.
    QProcess process;
    process.setProgram(tool);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        qCWarning(lcDialogs).noquote() << "KcXdgAssociationStore::registerHandler:" << tool
                                       << "cannot be started:" << process.errorString();
}

// The value escaping of desktop files: backslashes doubled, line breaks and
// tabs as escapes.
QString escapeString(QString value)
{
    // Backslashes go first: done later, this step would double the ones the other replacements
    // insert, and a line break would end up as two backslashes and an n.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return value;
}
} // namespace

KcXdgAssociationStore::KcXdgAssociationStore(const QString &givenDesktopId,
                                             const QString &givenUpdateMimeDatabase,
                                             const QString &givenUpdateDesktopDatabase)
    : desktopId(givenDesktopId), updateMimeDatabase(givenUpdateMimeDatabase),
      updateDesktopDatabase(givenUpdateDesktopDatabase)
{
}

// The MIME database links a type only to its parents; this inverts those links so that typesOf can
// walk down to derived types.
void KcXdgAssociationStore::readTypeTree() const
{
    // A filled children map doubles as the "already read" mark, so types installed later are not
    // seen by this object.
    if (!children.isEmpty())
        return;
    const QList<QMimeType> all = QMimeDatabase().allMimeTypes();
    for (const QMimeType &type : all) {
        for (const QString &parent : type.parentMimeTypes())
            children[parent].append(type.name());
        if (type.name().startsWith(QLatin1String("video/"))) {
            videoAncestry.insert(type.name());
            for (const QString &ancestor : type.allAncestors())
                videoAncestry.insert(ancestor);
        }
    }
}

// Own types win: a pattern listed in OwnTypes gets just that type and the MIME database is not
// asked. Empty results are cached as well, so an unknown pattern is looked up once.
QStringList KcXdgAssociationStore::typesOf(const QString &pattern) const
{
    const auto cached = patternTypes.constFind(pattern);
    if (cached != patternTypes.cend())
        return *cached;
    QStringList types;
    for (const auto &row : OwnTypes)
        if (pattern == QLatin1String(row.pattern))
            types.append(QString::fromLatin1(row.type));
    if (types.isEmpty() && pattern.startsWith(QLatin1String("*.")) && pattern.size() > 2) {
        readTypeTree();
        // The types a file of that name gets, and every type derived from
        // them (Vorbis and FLAC in Ogg under "audio/ogg"); a video type, or
        // the parent of one, never.
        QStringList reached;
        // The database matches file names, not patterns, so "*.ogg" becomes "file.ogg". The size
        // check above keeps a bare "*." from turning into "file.".
        for (const QMimeType &type :
             QMimeDatabase().mimeTypesForFileName(QStringLiteral("file") + pattern.mid(1)))
            reached.append(type.name());
        // The list grows while it is walked, hence the index and the size read anew each round.
        // Skipping types already reached ends the walk even when a type has several parents.
        for (qsizetype i = 0; i < reached.size(); ++i)
            for (const QString &child : children.value(reached.at(i)))
                if (!reached.contains(child))
                    reached.append(child);
        // Filtering waits until the walk is done, so an audio type reached through a parent of
        // video types is kept although that parent is dropped.
        for (const QString &type : std::as_const(reached))
            if (!videoAncestry.contains(type))
                types.append(type);
        // A fixed order makes equal sets of types give equal keys, which is how formats come to
        // share one.
        types.sort();
    }
    patternTypes.insert(pattern, types);
    return types;
}

// A pattern without types gives an empty key, which associated reports as not ours and
// setAssociated passes over.
QString KcXdgAssociationStore::associationKey(const QString &pattern) const
{
    return typesOf(pattern).join(QLatin1Char(';'));
}

// Two layers of escaping apply, quoting first and string escaping last. For /opt/a$b the quoting
// gives "/opt/a\$b", and escapeString then doubles the backslash: "/opt/a\\$b" %F.
QString KcXdgAssociationStore::execLine(const QString &program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString exec = program;
    const bool quote =
        std::any_of(program.cbegin(), program.cend(), [](QChar c) { return reserved.contains(c); });
    if (quote) {
        QString quoted;
        for (QChar c : program) {
            // Inside double quotes just these four characters need a backslash; the other reserved
            // ones are covered by the quotes alone.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        exec = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // A single percent sign would start a field code such as %F, so one that belongs to the path
    // is doubled. This has to come before the real " %F" is appended.
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return escapeString(exec) + QStringLiteral(" %F");
}

QString KcXdgAssociationStore::desktopFile(const QList<KcAssociationEntry *> &formats) const
{
    // Formats may share types; each type is listed once, in the order the formats first bring it.
    QStringList types;
    for (const KcAssociationEntry *format : formats)
        for (const QString &type : typesOf(format->pattern))
            if (!types.contains(type))
                types.append(type);
    const QString program = QCoreApplication::applicationFilePath();
    const QString icon = QDir::homePath() + QStringLiteral("/.") + QCoreApplication::applicationName() +
                         QStringLiteral("/icons/kestrella.png");
    // TryExec takes the bare path, without Exec's quoting or field code. NoDisplay keeps the entry
    // out of menus while it still counts as a handler. The version line makes the bytes differ
    // after an update, so the file is then written again.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.4\n"
                          "Name=Kestrella\n"
                          "GenericName=Audio Player\n"
                          "Comment=Skinnable audio player\n") +
           QStringLiteral("Exec=") + execLine(program) + QLatin1Char('\n') + QStringLiteral("TryExec=") +
           escapeString(program) + QLatin1Char('\n') + QStringLiteral("Icon=") + escapeString(icon) +
           QLatin1Char('\n') +
           QStringLiteral("Terminal=false\n"
                          "NoDisplay=true\n"
                          "Categories=AudioVideo;Audio;Player;\n") +
           QStringLiteral("MimeType=") + types.join(QLatin1Char(';')) + QStringLiteral(";\n") +
           QStringLiteral("X-Kestrella-Version=") + QCoreApplication::applicationVersion() +
           QLatin1Char('\n');
}

// The MimeType line is built anew from formats, so pass the full list: a type that no given format
// has is dropped from the desktop file.
void KcXdgAssociationStore::registerHandler(const QList<KcAssociationEntry *> &formats)
{
    const QString icon = QDir::homePath() + QStringLiteral("/.") + QCoreApplication::applicationName() +
                         QStringLiteral("/icons/kestrella.png");
    // An icon that is already there is kept, even if its content differs from the built-in one.
    if (!QFile::exists(icon)) {
        // QFile::copy does not create folders, so the path has to exist first.
        QDir().mkpath(QFileInfo(icon).absolutePath());
        QFile::copy(QStringLiteral(":/Images/Kestrella_64.png"), icon);
        // A copy from the resources is read-only; files of the data folder are the owner's.
        QFile::setPermissions(icon, QFile::ReadOwner | QFile::WriteOwner);
    }

    const QString applications = dataHome() + QStringLiteral("/applications");
    // The database is rebuilt only after a write, so a start with nothing new runs no tool.
    if (writeIfChanged(applications + QLatin1Char('/') + desktopId + QStringLiteral(".desktop"),
                       desktopFile(formats).toUtf8()))
        runTool(updateDesktopDatabase, {QStringLiteral("-q"), applications});

    const QString mime = dataHome() + QStringLiteral("/mime");
    if (writeIfChanged(mime + QStringLiteral("/packages/") + desktopId + QStringLiteral(".xml"),
                       QByteArray(MimePackage)))
        runTool(updateMimeDatabase, {mime});
}

// The list is parsed once for all keys, and the result has one entry per key in the same order.
QList<bool> KcXdgAssociationStore::associated(const QStringList &keys) const
{
    const KcMimeAppsList list(readFile(mimeAppsPath()));
    const QString ours = desktopId + QStringLiteral(".desktop");
    QList<bool> result;
    for (const QString &key : keys) {
        const QStringList types = key.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // all_of is true for an empty range, so the emptiness test keeps a key without types from
        // counting as ours. A type with no default yields an empty string from value(0), which
        // never equals our id.
        result.append(!types.isEmpty() && std::all_of(types.cbegin(), types.cend(), [&](const QString &type) {
            return list.applications(QStringLiteral("Default Applications"), type).value(0) == ours;
        }));
    }
    return result;
}

void KcXdgAssociationStore::setAssociated(const QMap<QString, bool> &choices)
{
    const QString path = mimeAppsPath();
    const QByteArray before = readFile(path);
    KcMimeAppsList list(before);
    const QString ours = desktopId + QStringLiteral(".desktop");
    // A type two keys share is ours when either is chosen.
    QMap<QString, bool> types;
    // With "a;b" chosen and "b;c" not, a and b become true and c false, whatever order the keys
    // come in. Collecting first also means that each type is set once, with its final value.
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        for (const QString &type : it.key().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            types[type] = types.value(type) || it.value();
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        list.setDefault(it.key(), ours, it.value());
    // Runs after the choices, so a retired type is given up even if a key named it.
    for (const char *type : RetiredTypes)
        list.setDefault(QLatin1String(type), ours, false);
    // When the edits change nothing, the file is left alone, and a missing one is not created.
    const QByteArray after = list.text();
    if (after != before)
        writeIfChanged(path, after);
}
