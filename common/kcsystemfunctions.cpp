/*
 * Gathers stateless helpers around the desktop and the file system: names and places of the
 * program, its autostart entry, size and margin conversions, a check of relative paths and the
 * making of a private folder. The autostart file is named after desktopId(), so a changed id would
 * no longer find an entry written before. Failures are answered as false or logged, not thrown.
 */
#include "common/kcsystemfunctions.h"

#include "common/kccommonlog.h"
#include "common/kcsafefilewriter.h"

#include <iterator>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

namespace
{

const char *const autoStartName = "Kestrella";

QString autoStartFilePath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QLatin1String("/autostart/") + desktopId() + QLatin1String(".desktop");
}

// Quotes a program path for the Exec key of a desktop entry: inside double
// quotes '"', '`', '$' and '\' are escaped with a backslash, '%' is doubled,
// and the backslashes are escaped once more for the string value itself.
QString desktopExecQuoted(const QString &path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // Runs after the loop so that it doubles the backslashes added there too: a$b becomes a\$b and
    // then a\\$b, and a single backslash in the path ends up as four.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString osName()
{
    return QStringLiteral("Linux");
}

QString desktopId()
{
    return QStringLiteral("org.kestrella.Kestrella");
}

QUrl productSiteUrl()
{
    return QUrl(QStringLiteral("https://kestrella.org"));
}

QString updaterPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/updater");
}

void setAutoStartEntry(bool enabled)
{
    const QString path = autoStartFilePath();
    if (!enabled) {
        // A missing entry already is the wanted state and gives no warning.
        if (QFile::exists(path) && !QFile::remove(path))
            qCWarning(lcCommon, "setAutoStartEntry: unable to remove %s", qPrintable(path));
        return;
    }

    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    // The writer puts its temporary file beside the target, so the folder must exist first. If it
    // cannot be made, the write below fails and logs the reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString entry = QLatin1String("[Desktop Entry]\nType=Application\nName=") +
                          QLatin1String(autoStartName) + QLatin1String("\nExec=") +
                          desktopExecQuoted(program) +
                          QLatin1String("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    KcSafeFileWriter::write(path, entry.toUtf8());
}

QPair<double, QString> humanReadableSize(qint64 bytes)
{
    const QString units[] = {QObject::tr("B"),  QObject::tr("Kb"), QObject::tr("Mb"), QObject::tr("Gb"),
                             QObject::tr("Tb"), QObject::tr("Pb"), QObject::tr("Eb")};
    // 2^63 bytes are 8 Eb, so the last unit takes every value that is left.
    double value = double(bytes);
    int unit = 0;
    // 1536 gives 1.5 Kb, and 1023 stays in B. A negative count never enters the loop and stays in
    // bytes.
    while (value >= 1024 && unit < int(std::size(units)) - 1) {
        value /= 1024;
        ++unit;
    }
    return {value, units[unit]};
}

QMargins marginsFromRect(const QRect &rect)
{
    // A default QRect has right and bottom at -1, which would otherwise turn into margins of -1.
    if (rect.isNull())
        return QMargins();
    // The rectangle only carries four numbers, its edges being the margins. QRect::right() is left
    // + width - 1, so a rectangle at 2, 3 sized 10 x 20 gives 2, 3, 11, 22.
    return QMargins(rect.left(), rect.top(), rect.right(), rect.bottom());
}

// The two-point constructor takes the corners as inclusive, so right() and bottom() answer the
// given margins again.
QRect rectFromMargins(const QMargins &margins)
{
    return QRect(QPoint(margins.left(), margins.top()), QPoint(margins.right(), margins.bottom()));
}

bool isSafeRelativePath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) ||
        path.contains(QLatin1Char('\0')))
        return false;
    // Refuses a drive prefix such as "C:", and with it any name whose second character is a colon
    // after a letter.
    if (path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':'))
        return false;
    // Both separators count on every platform, and whole parts are compared: "a\..\b" is refused,
    // "a..b/c" passes. An empty path passes too.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return !path.split(separators).contains(QLatin1String(".."));
}

bool enableIconicThumbnail(HWND)
{
    return false;
}

bool setIconicThumbnail(HWND, HBITMAP)
{
    return false;
}

// An existing folder loses only the bits of group and others: mode 02755 becomes 02700. True means
// the folder is there.
bool makePrivateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {
    };
    // Others lose their access; the owner's own bits stay as the user set
    // them (a folder made read-only stays read-only).
    if (::stat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return (status.st_mode & 077) == 0 || ::chmod(name.constData(), status.st_mode & 07700) == 0;
    // Missing parents get the default permissions; only the last folder is made private.
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    // The mode is given at creation, so the folder is never open to others in between. A mkdir
    // that fails because the folder has just appeared still counts as success; a plain file of
    // that name does not.
    return ::mkdir(name.constData(), 0700) == 0 || QFileInfo(path).isDir();
}
