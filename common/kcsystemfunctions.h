#ifndef KCSYSTEMFUNCTIONS_H
#define KCSYSTEMFUNCTIONS_H

#include <QMargins>
#include <QPair>
#include <QRect>
#include <QString>
#include <QUrl>

// Small pieces of the operating system and of presentation, as free
// functions. All of them may be called from any thread except
// setAutoStartEntry, which needs the application object.

// Opaque stand-ins for the window and bitmap handles of the thumbnail calls;
// this desktop has no iconic thumbnails.
using HWND = void *;
using HBITMAP = void *;

// The operating system's name as the update service knows it: "Linux".
QString osName();

// The name of the player's desktop files (autostart entry, file-type
// handler) without ".desktop".
QString desktopId();

// The product's web site; its pages "/changes", "/license" and "/privacy"
// hang below it.
QUrl productSiteUrl();

// The update program beside the running player: "<applicationDirPath>/updater".
QString updaterPath();

// Starts the player at login (true) or stops doing so (false) through the
// XDG autostart entry "$XDG_CONFIG_HOME/autostart/<desktopId()>.desktop" whose
// Exec line is the absolute path of the running program. Removing a missing
// entry is harmless. A file that cannot be written or removed is reported on
// the warning output.
void setAutoStartEntry(bool enabled);

// The size scaled by 1024 until it is below 1024, with its unit ("B", "Kb",
// "Mb", "Gb", "Tb", "Pb", "Eb"; translated in the context "QObject"). The
// value is not rounded.
QPair<double, QString> humanReadableSize(qint64 bytes);

// The four coordinates of a rectangle taken as they stand: left = x1,
// top = y1, right = x2, bottom = y2. A null rectangle gives zero margins.
QMargins marginsFromRect(const QRect &rect);
// The rectangle whose four coordinates hold the margins (left = x1, top = y1,
// right = x2, bottom = y2): the form in which skins keep margins.
QRect rectFromMargins(const QMargins &margins);

// True for a path from untrusted input (an archive entry, an update file)
// that stays inside the folder it is joined to: relative (no leading slash or
// backslash, no drive letter), without a NUL and without ".." segments, with
// slashes and backslashes both taken as separators.
bool isSafeRelativePath(const QString &path);

// Makes the folder path (and missing parents) for the user's own data,
// readable by its owner only (0700). A folder that exists is closed to
// others and keeps the owner's modes its user gave it (read-only stays
// read-only). False when it cannot be made.
bool makePrivateFolder(const QString &path);

// Iconic thumbnails of the task bar do not exist here: both answer false and
// change nothing; the bitmap is not taken over.
bool enableIconicThumbnail(HWND window);
bool setIconicThumbnail(HWND window, HBITMAP bitmap);

#endif // KCSYSTEMFUNCTIONS_H
